#pragma once
// A fresh data directory and the board screen alone in a running engine: the save record
// loaded, the item tables, the board with its camera and the game controller routing the
// driver's touches, stepped at a fixed 1/60 s. Restart() is the next start of the game on the
// same data directory.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/task/Task.h"
#include "engine/testing/TempDir.h"
#include "engine/testing/TestDriver.h"
#include "engine/time/ManualClock.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/board/BoardManager.h"
#include "game/board/InGameMain.h"
#include "game/data/GameEvents.h"
#include "game/data/InGameData.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/art/GameArt.h"
#include "game/data/tables/GameTables.h"
#include "game/hud/HandleInGameTutorial.h"
#include "game/outgame/OutGameMain.h"
#include "game/root/GameController.h"
#include "game/root/GameEntry.h"
#include "game/ui/UIViews.h"

namespace board_test {

using game::BoardCellBehaviour;
using game::BoardController;
using game::BoardItemBehaviour;
using game::UserAPI;

struct BoardTest : ::testing::Test {
    std::unique_ptr<engine::testing::TempDir> dir = std::make_unique<engine::testing::TempDir>();
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::testing::TestDriver> driver;
    game::InGameMain* main = nullptr;
    game::OutGameMain* street = nullptr;
    std::optional<engine::DateTime> deviceTime;

    ~BoardTest() override { Stop(); }

    // A run on the data directory; `before` may change the loaded record before the board is
    // built from it.
    void Start(const std::function<void()>& before = {}) {
        Stop();
        engine = std::make_unique<engine::Engine>(engine::EngineOptions{
            .dataDir = dir->path, .assetsDir = engine::Engine::SourceAssetsDir(), .seed = 7});
        driver = std::make_unique<engine::testing::TestDriver>(*engine);
        if (deviceTime) {
            driver->DeviceClock().Set(*deviceTime);
        }
        game::GameEntry::MakeRun(*engine);
        game::GameArt::RegisterPlaceholderArt(game::GameTables::Get());
        UserAPI::LoadAllData();
        if (before) {
            before();
        }
        auto* views = game::UIViews::Build();
        // The board's own tests set up their boards; the first-play tutorial stays out.
        game::GameRun::Current().Get<game::HandleInGameTutorial::Settings>().enabled = false;
        auto* root = engine::GameObject::Create("GameMain");
        auto* controller = root->AddComponent<game::GameController>();
        root->AddComponent<game::UserController>();
        auto* boardRoot = engine::GameObject::Create("InGameMain");
        main = boardRoot->AddComponent<game::InGameMain>();
        auto* streetRoot = engine::GameObject::CreateUI("OutGameMain");
        street = streetRoot->AddComponent<game::OutGameMain>();
        controller->InitGameController(main, street, views).Forget();
        driver->Frames(2);
    }
    // The next Start() begins from a fresh data directory, as a new player.
    void NewPlayer() {
        Stop();
        dir = std::make_unique<engine::testing::TempDir>();
        deviceTime.reset();
    }
    // The device's clock goes on across a restart: it is where the last run left it (a new
    // driver alone would start from the wall clock again, hours behind a run that moved it on,
    // and every recharge stamped in those hours would wait for the clock to catch up).
    void Stop() {
        if (engine) {
            deviceTime = driver->DeviceClock().UtcNow();
            driver.reset();
            engine->Shutdown();
            engine.reset();
        }
    }
    // Saves as hiding the board would, and starts again.
    void Restart(const std::function<void()>& before = {}) {
        UserAPI::SaveAllData(false);
        Start(before);
    }

    BoardController& board() const { return main->Ctr(); }
    BoardCellBehaviour& cell(int x, int y) const { return *board().GetCell(x, y); }
    BoardItemBehaviour* item(int x, int y) const { return cell(x, y).Item(); }
    // "group_value" of the item on the cell, or "" when it is empty.
    std::string at(int x, int y) const {
        auto* i = item(x, y);
        return i ? game::ItemIdentity::Text(i->Group(), i->Value()) : "";
    }
    static std::string Name(int x, int y) {
        return "//" + std::to_string(x) + "_" + std::to_string(y);
    }

    // Puts a free item on a cell, replacing what stands there (a test's own board set-up); a
    // frame passes so that the replaced item is gone before the next touch.
    BoardItemBehaviour* Put(int x, int y, int group, int value) {
        cell(x, y).RemoveItem();
        cell(x, y).SetLock(false, true, 0);
        auto* put = board().GenerateItemOnCell(x, y, group, value, true);
        driver->Frames(1);
        return put;
    }
    void Clear(int x, int y) { cell(x, y).RemoveItem(); }

    // A player's drag from one cell to another, then time for the item to settle.
    void Drag(int fx, int fy, int tx, int ty) {
        ASSERT_TRUE(driver->Drag(Name(fx, fy), Name(tx, ty)));
        driver->Frames(30);
    }
    void Tap(int x, int y) {
        ASSERT_TRUE(driver->Tap(Name(x, y)));
        driver->Frames(20);
    }
    // The stored record of a cell.
    static game::BoardData::Data Record(int x, int y) {
        return UserAPI::GetBoardData().onBoardItem.at(BoardController::CellKey(x, y));
    }
};

// The board with its open part, rows 3 to 6, emptied, and the messages it shows collected.
struct OpenBoardTest : BoardTest {
    std::vector<std::string> messages;

    void SetUp() override { StartBoard(); }
    void StartBoard(const std::function<void()>& before = {}) {
        Start(before);
        for (int y = 3; y <= 6; ++y) {
            for (int x = 0; x < 7; ++x) {
                Clear(x, y);
            }
        }
        driver->Frames(1);
        Watch();
    }
    void Watch() {
        messages.clear();
        board().onMessage = [this](const std::string& id, engine::Vec3) { messages.push_back(id); };
    }
};

} // namespace board_test
