#pragma once
// A fresh data directory and a running engine with the game's run for each test of the game's
// service adapters, stepped at a fixed 1/60 s, with the local platform services set by the test.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/PlatformModule.h"
#include "engine/testing/TempDir.h"
#include "game/root/GameEntry.h"

namespace game_test {

struct PlatformRunTest : ::testing::Test {
    engine::testing::TempDir dir;
    std::unique_ptr<engine::Engine> engine = MakeEngine();

    std::unique_ptr<engine::Engine> MakeEngine() {
        auto made = std::make_unique<engine::Engine>(engine::EngineOptions{
            .dataDir = dir.path, .assetsDir = engine::Engine::SourceAssetsDir(), .seed = 1});
        game::GameEntry::MakeRun(*made);
        return made;
    }
    engine::PlatformModule& platform() { return engine->Module<engine::PlatformModule>(); }
    void SetStore(engine::StoreSettings store) {
        auto settings = platform().settings();
        settings.store = store;
        platform().SetSettings(settings);
    }
    void SetBackend(engine::BackendSettings backend) {
        auto settings = platform().settings();
        settings.backend = backend;
        platform().SetSettings(settings);
    }
    void SetRegion(const std::string& region) { platform().Configure({.region = region}); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine->Step(1.0 / 60);
        }
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    // A new run of the game on the same data directory.
    void Restart() {
        engine.reset();
        engine = MakeEngine();
    }
};

} // namespace game_test
