// Rewarded ads and purchases played in the drawn window, as a screen of the game starts them:
// the game runs from its entry on the SDL back end (headless), reaches the board, and each
// path of the local ad network and the sandbox store ends as the player should see it. The
// frames along the way are written as PNG files to QUILLORY_SHOTS when it is set.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/testing/TempDir.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/EventSystem.h"
#include "game/data/UserAPI.h"
#include "game/root/GameContents.h"
#include "game/root/GameEntry.h"
#include "game/root/GameMain.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/CommandRewardAD.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIViews.h"

namespace fs = std::filesystem;

namespace {

using game::CommandRewardAD;

struct ShopWindow : ::testing::Test {
    engine::testing::TempDir dir;
    std::unique_ptr<engine::SdlBackend> sdl;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::testing::TestDriver> driver;
    std::vector<std::string> calls;

    ~ShopWindow() override { Stop(); }

    // A run of the game with the local services answering as set, played onto the board.
    void Play(const nlohmann::json& services) {
        Stop();
        fs::remove_all(dir.path / "data");
        fs::create_directories(dir.path / "data");
        auto settings = services;
        settings["notifications"] = {{"permission", "grant"}};
        std::ofstream(dir.path / "data" / "services.json") << settings.dump();
        sdl = std::make_unique<engine::SdlBackend>(engine::SdlBackendOptions{.headless = true});
        engine = std::make_unique<engine::Engine>(
            engine::EngineOptions{.dataDir = dir.path / "data",
                                  .assetsDir = engine::Engine::SourceAssetsDir(),
                                  .seed = 7});
        sdl->Install(*engine);
        game::GameEntry::Start(*engine, {.language = "en", .region = "US"});
        driver = std::make_unique<engine::testing::TestDriver>(*engine, [this](double seconds) {
            sdl->PumpEvents(*engine);
            engine->Step(seconds);
        });
        calls.clear();
        ASSERT_TRUE(driver->RunUntil(
            [] {
                auto* main = game::GameMain::Instance();
                return main && game::GameMain::init() && main->pendingCanvas &&
                       !main->pendingCanvas->gameObject().activeSelf();
            },
            engine::testing::TestDriver::FramesFor(60)));
        driver->Wait(2);
    }
    void Stop() {
        if (engine) {
            driver.reset();
            engine->Shutdown();
            engine.reset();
        }
        sdl.reset();
    }
    void Shot(const std::string& name) {
        if (const char* shots = std::getenv("QUILLORY_SHOTS")) {
            driver->SaveScreenshot(fs::path(shots) / (name + ".png"));
        }
    }
    void WatchAd() {
        std::make_shared<CommandRewardAD>(
            CommandRewardAD::ADType::Max, [this] { calls.push_back("reward"); },
            [this] { calls.push_back("fail"); }, [this] { calls.push_back("close"); })
            ->Execute(0, "", false);
    }
    void Buy(const std::string& sku) {
        std::make_shared<game::CommandPurchaseIAP>(sku, [this](bool ok) {
            calls.push_back(ok ? "bought" : "not bought");
        })->Execute();
    }
    static bool InputOn() { return engine::EventSystem::Get().inputEnabled(); }
    static bool SpinnerUp() { return game::UIViews::Instance()->waitingSpinner->isOpen(); }
    static bool TryAgainShown() {
        auto& popup = *game::UIViews::Instance()->messagePopup;
        return popup.isOpen() && popup.txtMsg->text() ==
                                     game::StringTables::Current().Get(CommandRewardAD::kTryAgain);
    }
    static size_t EventBoxItems() { return game::UserAPI::GetContentsData().EventItems.size(); }
};

TEST_F(ShopWindow, EachWayARewardedAdEndsIsWhatThePlayerSees) {
    struct Case {
        const char* name;
        nlohmann::json ads;
        double closeAfter; // seconds the test ad stays up before Close; 0: no ad shows
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"ad-fill-watched", {{"load", "fill"}, {"show", "reward"}}, 6, {"reward", "close"}},
        {"ad-fill-closed-early", {{"load", "fill"}, {"show", "reward"}}, 1, {"close"}},
        {"ad-nofill", {{"load", "nofill"}}, 0, {"fail"}},
        {"ad-fail", {{"load", "fail"}}, 0, {"fail"}},
        {"ad-show-fails", {{"load", "fill"}, {"show", "fail"}}, 0, {"fail"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Play({{"ads", c.ads}});
        WatchAd();
        EXPECT_FALSE(InputOn()) << "the board waits for the video";
        driver->Frames(1);
        Shot(std::string(c.name) + "-1-asked");
        if (c.closeAfter > 0) {
            ASSERT_TRUE(driver->RunUntil([&] { return driver->IsActive("//btnClose"); }, 60));
            EXPECT_FALSE(SpinnerUp()) << "the video took the spinner's place";
            driver->Wait(c.closeAfter);
            Shot(std::string(c.name) + "-2-showing");
            ASSERT_TRUE(driver->Tap("//btnClose"));
        }
        driver->Wait(1);
        Shot(std::string(c.name) + "-3-ended");
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(SpinnerUp());
        EXPECT_TRUE(InputOn());
        EXPECT_EQ(TryAgainShown(), c.calls == std::vector<std::string>{"fail"});
        EXPECT_EQ(game::UserAPI::GetLogData(CommandRewardAD::kShowAdFlag, 0),
                  c.calls.empty() || c.calls[0] != "reward" ? 0 : 1);
        if (TryAgainShown()) {
            EXPECT_TRUE(driver->Tap("//messagePopup/Panel/btnConfirm"));
            driver->Wait(1);
            EXPECT_FALSE(TryAgainShown());
        }
    }
}

TEST_F(ShopWindow, EachWayTheSandboxStoreAnswersEndsAsThePlayerExpects) {
    struct Case {
        const char* name;
        const char* buy;
        double wait;
        std::vector<std::string> calls;
        int64_t dia;
        size_t boxItems;
    };
    const Case cases[] = {
        // The starter pack holds diamonds, energy and a board item for the event box.
        {"buy-complete", "complete", 1, {"bought"}, 300, 1},
        {"buy-fail", "fail", 1, {"not bought"}, 0, 0},
        {"buy-cancel", "cancel", 1, {"not bought"}, 0, 0},
        // An outstanding payment holds the spinner until the store answers or the answer
        // time-out runs out (the command's own test waits that out).
        {"buy-pending", "pending", 3, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Play({{"store", {{"buy", c.buy}}}});
        const int64_t diaBefore = game::UserAPI::GetAssetData().Dia;
        Buy("qz_pack_starter");
        driver->Frames(1);
        Shot(std::string(c.name) + "-1-asked");
        driver->Wait(c.wait);
        Shot(std::string(c.name) + "-2-ended");
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(SpinnerUp(), c.calls.empty());
        EXPECT_EQ(game::UserAPI::GetAssetData().Dia - diaBefore, c.dia);
        EXPECT_EQ(EventBoxItems(), c.boxItems);
    }
}

} // namespace
