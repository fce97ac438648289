#pragma once
// The game started on a data folder in this process, headless, as the benchmarks that time a
// whole start use it: the run, its test driver, the wait for the board, and a long order row.

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderModule.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/testing/TestDriver.h"
#include "game/data/UserAPI.h"
#include "game/root/GameEntry.h"
#include "game/root/GameMain.h"

namespace bench {

// The player sees the board: start-up done, the loading canvas and the cover gone.
inline bool OnTheBoard() {
    auto* main = game::GameMain::Instance();
    return main && game::GameMain::init() && main->pendingCanvas &&
           !main->pendingCanvas->gameObject().activeSelf() && main->inGame &&
           main->inGame->activeInHierarchy() && !engine::GameObject::Find("GameLetterCover");
}

struct HeadlessGame {
    engine::SdlBackend sdl{[] {
        engine::SdlBackendOptions o;
        o.headless = true;
        return o;
    }()};
    engine::Engine engine;
    std::unique_ptr<engine::testing::TestDriver> driver;

    explicit HeadlessGame(const std::filesystem::path& dir)
        : engine(engine::EngineOptions{
              .dataDir = dir, .assetsDir = engine::Engine::SourceAssetsDir(), .seed = 5}) {
        sdl.Install(engine);
        engine.Module<engine::RenderModule>().SetDrawEveryFrame(false);
        game::GameEntry::Start(engine, {.firstPlayTutorial = false});
        driver = std::make_unique<engine::testing::TestDriver>(engine, [this](double seconds) {
            sdl.PumpEvents(engine);
            engine.Step(seconds);
        });
    }
    ~HeadlessGame() {
        driver.reset();
        engine.Shutdown();
    }
    // The frames it took to reach the board (the permission sheet answered), or -1.
    int ReachBoard() {
        int frames = 0;
        bool reached = driver->RunUntil(
            [this, &frames] {
                ++frames;
                if (driver->IsActive("//btnAllow")) {
                    driver->Tap("//btnAllow");
                }
                return OnTheBoard();
            },
            60 * 60);
        return reached ? frames : -1;
    }
    // Makes the order row wait with `count` copies of its first order, numbered on, and saves
    // the record. False when there was no order to copy.
    static bool FillOrders(int count) {
        auto& active = game::UserAPI::GetOrderData().activeOrders;
        if (active.empty()) {
            return false;
        }
        const game::Order first = active.front();
        active.clear();
        for (int i = 0; i < count; ++i) {
            game::Order order = first;
            order.Prop.orderNum = first.Prop.orderNum + i;
            active.push_back(order);
        }
        return game::UserAPI::SaveAllData(false);
    }
};

} // namespace bench
