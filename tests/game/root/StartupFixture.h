#pragma once
// A fresh data directory and a run of the game from its entry, played through the test driver
// at a fixed 1/60 s, with the outside services set by the test through services.json.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/TempDir.h"
#include "engine/testing/TestDriver.h"
#include "engine/time/ClockModule.h"
#include "game/outgame/OutGameBuild.h"
#include "game/outgame/OutGameBuildDecoItem.h"
#include "game/outgame/OutGameBuilds.h"
#include "game/root/GameEntry.h"
#include "game/root/GameMain.h"
#include "game/root/GameScenes.h"
#include "tests/fixtures/SavedPlayers.h"

namespace shell_test {

namespace fs = std::filesystem;

using engine::testing::TempDir;

struct StartupTest : ::testing::Test {
    // Generous bounds: the slowest path waits out the store's and the backend's time-outs.
    static constexpr double kMaxStartSeconds = 60;

    TempDir dir;
    // The run's data directory; a test may point it elsewhere before booting.
    fs::path dataDir = dir.path;
    // The engine's random streams of the runs to come.
    uint64_t seed = 1;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::testing::TestDriver> driver;

    ~StartupTest() override { Stop(); }

    // services.json in the data directory, read when the run starts.
    void WriteServices(const nlohmann::json& settings) {
        std::ofstream(dir.path / "services.json") << settings.dump();
    }
    // A save from real play (tests/fixtures/saves/NAME.json) in the data directory; the runs
    // that follow start at the device time it was made at and keep the clock across restarts.
    saved_players::Save LoadSave(const std::string& name) {
        Stop();
        auto save = saved_players::LoadSave(name, dataDir);
        savedClock = save.clock;
        return save;
    }
    // Set by LoadSave: where the device clock stands when the next run starts.
    std::optional<engine::DateTime> savedClock;

    // A new run on the data directory, stopped at its first frame's start.
    // Tests that play the board start past the first-play tutorial unless they ask for it.
    void Boot(const game::GameStartOptions& options = {.firstPlayTutorial = false}) {
        Stop();
        engine = std::make_unique<engine::Engine>(engine::EngineOptions{
            .dataDir = dataDir, .assetsDir = engine::Engine::SourceAssetsDir(), .seed = seed});
        if (savedClock) {
            engine->Module<engine::ClockModule>().UseManualClock(*savedClock);
        }
        driver = std::make_unique<engine::testing::TestDriver>(*engine);
        game::GameEntry::Start(*engine, options);
    }
    // Ends the run as closing the window does.
    void Stop() {
        if (engine) {
            if (auto* clock = engine->Module<engine::ClockModule>().manualClock();
                clock && savedClock) {
                savedClock = clock->UtcNow();
            }
            driver.reset();
            engine->Shutdown();
            engine.reset();
        }
    }

    // The player sees the board: start-up completed, loading canvas and cover gone.
    static bool OnTheBoard() {
        auto* main = game::GameMain::Instance();
        return main && game::GameMain::init() && main->pendingCanvas &&
               !main->pendingCanvas->gameObject().activeSelf() && main->inGame &&
               main->inGame->activeInHierarchy() &&
               engine::Engine::Current().scenes().active().name() == game::GameScenes::kGame &&
               !engine::GameObject::Find("GameLetterCover");
    }
    // Answers the permission question the first run asks, then plays until the board shows.
    bool ReachBoard(double seconds = kMaxStartSeconds) {
        int frames = engine::testing::TestDriver::FramesFor(seconds);
        return driver->RunUntil(
            [this] {
                if (driver->IsActive("//btnAllow")) {
                    driver->Tap("//btnAllow");
                }
                return OnTheBoard();
            },
            frames);
    }

    // What the data directory holds once this run has ended: read by a bare engine, as the next
    // start of the game would.
    nlohmann::json StoredOnDisk() {
        Stop();
        engine::Engine reader(engine::EngineOptions{.dataDir = dir.path, .seed = 1});
        return Stored();
    }
    // Every decoration of the first floor is bought.
    static bool FirstFloorDecorated() {
        auto& builds = game::OutGameBuilds::Get();
        if (!builds.IsLoaded() || builds.Builds().empty()) {
            return false;
        }
        for (const auto* deco : builds.Builds().front()->GetActiveDecoItems()) {
            if (!deco->Equipped) {
                return false;
            }
        }
        return true;
    }
    // The stored record, parsed; null when nothing is stored.
    static nlohmann::json Stored() {
        auto text = engine::PlayerPrefs::GetString("USERDATA");
        return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
    }
};

} // namespace shell_test
