// Magic tools and the magic pot played through the real binary's line scripts: a wand dragged
// onto an item it copies, a joker dragged onto one it refuses, a pot filled until it pours out
// a new item, and all of it the same at the next start.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "game/board/BoardController.h"
#include "game/board/BoardMagicPot.h"
#include "game/board/BoardMagicPotItemBehaviour.h"
#include "game/data/GameLog.h"
#include "game/data/UserAPI.h"
#include "game/root/GameEntry.h"
#include "tests/app/ScriptedGame.h"

namespace {

class MagicItemsScript : public app_test::ScriptedGame {
protected:
    // Plays the lines after reaching the board. The dump's state.
    nlohmann::json Play(const std::string& lines, const std::string& name) {
        return PlayState(lines, name);
    }

    // Lays out the open rows of the saved board: the tools, their targets and a pot at 40
    // points with the item that fills it, the rest empty.
    void LayOutBoard() {
        engine::Engine engine{engine::EngineOptions{
            .dataDir = dir / "data", .assetsDir = engine::Engine::SourceAssetsDir(), .seed = 7}};
        game::GameEntry::MakeRun(engine);
        game::UserAPI::LoadAllData();
        auto& board = game::UserAPI::GetBoardData();
        for (int y = 3; y <= 6; ++y) {
            for (int x = 0; x < 7; ++x) {
                board.onBoardItem[game::BoardController::CellKey(x, y)] = {};
            }
        }
        auto put = [&board](int x, int y, int group, int value, int64_t originId = 0) {
            auto& cell = board.onBoardItem[game::BoardController::CellKey(x, y)];
            cell.id = game::BoardController::CellKey(x, y);
            cell.group = group;
            cell.value = value;
            cell.originId = originId;
        };
        put(1, 5, 1001, 1); // wand
        put(2, 5, 1, 3);
        put(1, 4, 1004, 1); // joker
        put(2, 4, 1, 10);   // the top of its chain
        put(4, 5, 6666, 1, 1);
        put(5, 5, 1, 10);
        put(0, 6, 1002, 2);
        put(6, 6, 1006, 1);
        put(6, 3, 1003, 1);
        put(0, 3, 1005, 1);
        // Each tool's first sight (the item book on it) was seen before.
        for (const char* tool : {"wand", "scissor", "battery", "joker", "opener", "dart"}) {
            game::UserAPI::UpdateLogData(std::string("magic_") + tool, 1);
        }
        board.lastOrigin.insert_or_assign(game::BoardMagicPotItemBehaviour::kPotCounter, 1);
        board.hasMagicPotPoint.insert_or_assign(game::BoardMagicPot::PointKey(1), 40);
        // The pot's first-time page in the item book was seen before.
        game::GameLog::UseContent(game::BoardMagicPotItemBehaviour::kPortalContent);
        game::UserAPI::SaveAllData(false);
        engine.Shutdown();
    }
};

TEST_F(MagicItemsScript, ToolsActOrGoHomeAndAFilledPotPoursAnItemThatStaysAfterARestart) {
    ASSERT_TRUE(Play("", "fresh").is_object());
    LayOutBoard();

    auto played = Play("drag //1_5 //2_5\nframes 40\n"   // the wand copies 1_3
                       "drag //1_4 //2_4\nframes 40\n"   // the joker refuses 1_10
                       "drag //5_5 //4_5\nframes 200\n", // 40 + 10 fills the pot
                       "played");
    ASSERT_TRUE(played.is_object());
    auto cells = played["board"]["cells"];
    int copies = 0;
    int spawned = 0;
    for (auto& [name, cell] : cells.items()) {
        const auto item = cell["item"].is_string() ? cell["item"].get<std::string>() : "";
        copies += item == "1_3";
        const bool laidOut =
            name == "1_4" || name == "0_6" || name == "6_6" || name == "6_3" || name == "0_3";
        if (!laidOut && (item.rfind("100", 0) == 0 || item.rfind("2020", 0) == 0)) {
            ++spawned;
        }
    }
    EXPECT_EQ(copies, 2) << "the wand's copy";
    EXPECT_EQ(cells["1_5"]["item"], nullptr) << "the wand is used up";
    EXPECT_EQ(cells["1_4"]["item"], "1004_1") << "the refused joker is home";
    EXPECT_EQ(cells["2_4"]["item"], "1_10");
    EXPECT_EQ(cells["5_5"]["item"], nullptr) << "the pot took the item";
    EXPECT_EQ(cells["4_5"]["item"], "6666_1");
    EXPECT_EQ(spawned, 1) << "the pot poured out one tool or reward box";

    auto again = Play("", "again");
    EXPECT_EQ(again["board"]["cells"], cells);
}

} // namespace
