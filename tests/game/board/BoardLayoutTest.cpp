// The new player's board, the board's save record and its next start: the layout cell for
// cell, a round trip through the store, the move of an old 8-row board and a saved item that
// the item table no longer knows.

#include "BoardFixture.h"

#include "engine/core/Log.h"
#include "engine/time/DeviceClock.h"
#include "engine/time/TimeSpan.h"

namespace board_test {
namespace {

using game::InGameMain;

TEST_F(BoardTest, NewBoardIsTheStartLayoutOnScreenAndInTheRecord) {
    Start();
    EXPECT_EQ(UserAPI::GetBoardData().onBoardItem.size(), 63u);
    auto report = board().Report()["cells"];
    for (int x = 0; x < 7; ++x) {
        SCOPED_TRACE("column " + std::to_string(x));
        // The expansion row: locked with the plain look, no badge, nothing on it.
        EXPECT_TRUE(cell(x, 0).IsLock);
        EXPECT_FALSE(cell(x, 0).lockBadge->activeSelf());
        EXPECT_EQ(at(x, 0), "");
        for (int y = 1; y < 9; ++y) {
            SCOPED_TRACE("row " + std::to_string(y));
            const auto& start = InGameMain::StartLayout(x, y);
            auto record = Record(x, y);
            const auto& shown = report[std::to_string(x) + "_" + std::to_string(y)];
            if (start.lockLevel > 0) {
                EXPECT_TRUE(cell(x, y).IsLock);
                EXPECT_EQ(cell(x, y).UnlockLevel, start.lockLevel);
                EXPECT_TRUE(cell(x, y).lockBadge->activeSelf());
                EXPECT_EQ(at(x, y), "");
                EXPECT_TRUE(record.isLock);
                EXPECT_EQ(record.unLockLevel, start.lockLevel);
                EXPECT_EQ(shown["unlockLevel"], start.lockLevel);
                continue;
            }
            std::string id = game::ItemIdentity::Text(start.group, start.value);
            // Without the first-play tutorial its guided items start open.
            const bool guided = (y == 4 && x >= 2 && x <= 5) || (x == 5 && y == 5);
            const bool box = start.state == 'B' && !guided;
            const bool freeze = start.state == 'F' && !guided;
            EXPECT_EQ(at(x, y), id);
            EXPECT_EQ(item(x, y)->IsBox, box);
            EXPECT_EQ(item(x, y)->IsFreeze, freeze);
            EXPECT_EQ(record.id, game::BoardController::CellKey(x, y));
            EXPECT_EQ(record.group, start.group);
            EXPECT_EQ(record.value, start.value);
            EXPECT_EQ(record.isBox, box);
            EXPECT_EQ(record.isFreeze, freeze);
            EXPECT_EQ(shown["item"], id);
            EXPECT_EQ(shown["box"], box);
            EXPECT_EQ(shown["freeze"], freeze);
        }
    }
    // The layout's landmarks, as a player sees them.
    EXPECT_EQ(at(3, 6), "1_3");
    EXPECT_TRUE(item(3, 6)->IsFreeze);
    EXPECT_EQ(cell(3, 2).UnlockLevel, 9);
}

TEST_F(BoardTest, BoardIsExactlyAsItWasAfterQuittingAndStartingAgain) {
    Start();
    Drag(3, 5, 5, 5); // merge: 1_2 on 5_5, the boxes around it open frozen
    Drag(2, 6, 3, 5); // move onto the emptied cell
    item(4, 6)->SetBubble(engine::DeviceClock::Now().Ticks() + engine::TimeSpan::TicksPerHour, 1);
    auto before = board().Report();
    ASSERT_EQ(at(5, 5), "1_2");
    ASSERT_TRUE(item(5, 6)->IsFreeze);

    Restart();
    EXPECT_EQ(board().Report()["cells"], before["cells"]);
    EXPECT_EQ(item(4, 6)->BubbleType, 1);
    EXPECT_FALSE(UserAPI::GetBoardData().onBoardItem.empty());
}

// An old board had rows 0 to 7; each moves up a row, row 0 starts empty and locked.
TEST_F(BoardTest, OldEightRowBoardLoadsOneRowHigher) {
    engine::LogCapture log;
    Start([] {
        auto& cells = UserAPI::GetBoardData().onBoardItem;
        cells.clear();
        UserAPI::GetLevelData().Level = 5;
        for (int x = 0; x < 7; ++x) {
            for (int y = 0; y < 8; ++y) {
                cells[game::BoardController::CellKey(x, y)] = {};
            }
        }
        auto put = [&](int x, int y, int g, int v) {
            auto& r = cells[game::BoardController::CellKey(x, y)];
            r.id = game::BoardController::CellKey(x, y);
            r.group = g;
            r.value = v;
            return &r;
        };
        put(2, 0, 1, 4);
        put(3, 7, 2, 3)->bubbleFinishTime =
            engine::DeviceClock::Now().Ticks() + engine::TimeSpan::TicksPerHour;
        put(4, 3, 1, 2)->isBox = true;
        // A lock the player has passed under one the player has not: opening the first must
        // not open the second as it moves up.
        auto& passed = cells[game::BoardController::CellKey(0, 0)];
        passed.isLock = true;
        passed.unLockLevel = 3;
        auto& ahead = cells[game::BoardController::CellKey(0, 1)];
        ahead.isLock = true;
        ahead.unLockLevel = 12;
    });
    EXPECT_EQ(at(2, 1), "1_4");
    EXPECT_EQ(at(3, 8), "2_3");
    EXPECT_FALSE(item(3, 8)->IsBubble());
    EXPECT_EQ(at(4, 4), "1_2");
    EXPECT_TRUE(item(4, 4)->IsBox);
    EXPECT_FALSE(cell(0, 1).IsLock);
    EXPECT_TRUE(cell(0, 2).IsLock);
    EXPECT_EQ(cell(0, 2).UnlockLevel, 12);
    for (int x = 0; x < 7; ++x) {
        EXPECT_TRUE(cell(x, 0).IsLock);
        EXPECT_EQ(at(x, 0), "");
    }
    EXPECT_TRUE(log.Contains("row less"));
    // The moved board is written under its new keys, once.
    EXPECT_EQ(UserAPI::GetBoardData().onBoardItem.size(), 63u);
    EXPECT_EQ(Record(2, 1).group, 1);
    EXPECT_EQ(Record(2, 1).value, 4);
    EXPECT_EQ(Record(3, 8).id, "3,8");
    EXPECT_TRUE(Record(0, 2).isLock);

    Restart();
    EXPECT_EQ(at(2, 1), "1_4");
    EXPECT_EQ(at(3, 8), "2_3");
    EXPECT_EQ(at(2, 2), "");
}

TEST_F(BoardTest, SavedItemMissingFromTheTableLeavesItsCellEmptyAndTheRestLoads) {
    Start();
    engine::LogCapture log;
    Restart([] {
        auto& r = UserAPI::GetBoardData().onBoardItem.at(game::BoardController::CellKey(3, 5));
        r.group = 999;
        r.value = 1;
    });
    EXPECT_EQ(at(3, 5), "");
    EXPECT_TRUE(log.Contains("999_1"));
    EXPECT_EQ(at(3, 6), "1_3");
    EXPECT_EQ(at(4, 5), "2_1");
    // Nothing is written over the record until the cell changes.
    EXPECT_EQ(Record(3, 5).group, 999);
}

} // namespace
} // namespace board_test
