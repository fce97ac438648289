// Magic tools as a player drags them: each kind acts on a target within its level's scope and
// is used up, refuses any other target and goes home with the board unchanged; the drag greys
// what the tool cannot act on; and what a cast did is there after a restart.

#include "BoardFixture.h"

#include "engine/time/TimeSpan.h"
#include "game/board/BoardMagicTool.h"
#include "game/board/BoardOriginItemBattery.h"
#include "game/board/BoardOriginItemBehaviour.h"
#include "game/data/TimeProvider.h"

namespace board_test {
namespace {

using game::BoardOriginItemBehaviour;

// Drags magic tools onto targets and checks the effect on the board. Most cases are rows of one
// table: the loop puts the tool on 2,5, lets the row put its target on 3,5, makes the drag and
// runs the row's check. The row's casts flag says whether the tool must be used up or be back
// home. The other tests look at the greying in the middle of a drag, at the limits by tool level,
// and at the board after a restart. Items are compared as "group_value" texts.
constexpr int kWand = 1001, kScissor = 1002, kBattery = 1003, kJoker = 1004, kOpener = 1005,
              kDart = 1006;

struct MagicToolTest : OpenBoardTest {
    // Null when the cell is empty or holds an ordinary item. Boxes are reached through it as well
    // as generators.
    BoardOriginItemBehaviour* Gen(int x, int y) const {
        return dynamic_cast<BoardOriginItemBehaviour*>(item(x, y));
    }
    // Counts over the whole board, so a check holds wherever a copy or a cut piece lands.
    int Count(const std::string& identity) const {
        int n = 0;
        board().ForEachCell([&](BoardCellBehaviour& c) {
            if (auto* i = c.Item();
                i && game::ItemIdentity::Text(i->Group(), i->Value()) == identity) {
                ++n;
            }
        });
        return n;
    }
    // Fills every open cell but the given ones.
    void FillBoardBut(std::initializer_list<std::pair<int, int>> keep) {
        board().ForEachCell([&](BoardCellBehaviour& c) {
            // The return leaves the lambda for this cell only; the walk over the board goes on.
            for (auto [x, y] : keep) {
                if (c.X() == x && c.Y() == y) {
                    return;
                }
            }
            // Only empty, unlocked cells are filled, so the tool and target already in place stay.
            if (!c.IsLock && c.IsEmpty()) {
                Put(c.X(), c.Y(), 2, 1);
            }
        });
    }
};

struct CastCase {
    const char* name;
    int toolGroup, toolLevel;
    // Gets the fixture as an argument, because the table is built before any test object exists.
    std::function<void(MagicToolTest&)> setUp; // the target stands on 3,5
    bool casts;
    std::function<void(MagicToolTest&)> check;
};

// Limits are tested from both sides where it matters: the first-level wand reaches 4, so it copies
// 1_4 and refuses 1_5.
const CastCase kCasts[] = {
    {"the wand copies an item of its scope", kWand, 1, [](MagicToolTest& t) { t.Put(3, 5, 1, 4); },
     true, [](MagicToolTest& t) { EXPECT_EQ(t.Count("1_4"), 2); }},
    {"the wand refuses an item above its scope", kWand, 1,
     [](MagicToolTest& t) { t.Put(3, 5, 1, 5); }, false,
     [](MagicToolTest& t) { EXPECT_EQ(t.Count("1_5"), 1); }},
    {"the wand refuses a generator", kWand, 3, [](MagicToolTest& t) { t.Put(3, 5, 200, 3); }, false,
     [](MagicToolTest& t) { EXPECT_EQ(t.Count("200_3"), 1); }},
    {"the scissors cut an item into three of the level below", kScissor, 1,
     [](MagicToolTest& t) { t.Put(3, 5, 1, 2); }, true,
     [](MagicToolTest& t) {
         // One item becomes three, so the cut needs three cells: the one the scissors leave and
         // two more. The target's own cell ends up empty.
         EXPECT_EQ(t.Count("1_1"), 3);
         EXPECT_EQ(t.Count("1_2"), 0);
         EXPECT_EQ(t.at(3, 5), "");
         EXPECT_EQ(t.at(2, 5), "1_1") << "one lands where the scissors were";
     }},
    {"the scissors need two free cells besides their own", kScissor, 1,
     [](MagicToolTest& t) {
         t.Put(3, 5, 1, 2);
         // The tool already stands on 2,5, so 6,6 is the only free cell. The cut needs two, so it
         // is refused with a message and nothing changes.
         t.FillBoardBut({{2, 5}, {6, 6}});
     },
     false,
     [](MagicToolTest& t) {
         EXPECT_EQ(t.Count("1_2"), 1);
         EXPECT_EQ(t.Count("1_1"), 0);
         EXPECT_NE(std::ranges::find(t.messages, "no_empty_cell"), t.messages.end());
     }},
    {"the scissors refuse a first-level item", kScissor, 1,
     [](MagicToolTest& t) { t.Put(3, 5, 1, 1); }, false,
     [](MagicToolTest& t) { EXPECT_EQ(t.Count("1_1"), 1); }},
    {"the battery over-charges a generator by its level's amount", kBattery, 2,
     [](MagicToolTest& t) {
         t.Put(3, 5, 200, 3);
         // Consuming all but four fixes the starting count, so the check can name an exact sum.
         t.Gen(3, 5)->Battery()->Consume(t.Gen(3, 5)->Battery()->Count() - 4);
     },
     true,
     [](MagicToolTest& t) {
         // The second-level amount, 110, is added on top of the 4 left: 114, which is past the
         // normal maximum.
         EXPECT_EQ(t.Gen(3, 5)->Battery()->Count(), 4 + 110);
         EXPECT_TRUE(t.Gen(3, 5)->Battery()->IsOverCharged());
     }},
    {"the battery refuses an item that is no generator", kBattery, 3,
     [](MagicToolTest& t) { t.Put(3, 5, 1, 3); }, false,
     [](MagicToolTest& t) { EXPECT_EQ(t.Count("1_3"), 1); }},
    {"the joker levels an item up", kJoker, 1, [](MagicToolTest& t) { t.Put(3, 5, 1, 5); }, true,
     [](MagicToolTest& t) { EXPECT_EQ(t.at(3, 5), "1_6"); }},
    {"the joker refuses the top of a chain", kJoker, 3,
     [](MagicToolTest& t) { t.Put(3, 5, 1, 10); }, false,
     [](MagicToolTest& t) { EXPECT_EQ(t.at(3, 5), "1_10"); }},
    {"the opener starts a box's unlock and shortens it", kOpener, 1,
     [](MagicToolTest& t) { t.Put(3, 5, 20201, 2); }, true,
     [](MagicToolTest& t) {
         // Fifteen minutes less five leaves 600 seconds; the margin of two covers the time the
         // drag itself takes.
         auto left = t.Gen(3, 5)->FinishUnLockTime - game::TimeProvider::Now().Ticks();
         EXPECT_NEAR(static_cast<double>(left) / engine::TimeSpan::TicksPerSecond, 10 * 60, 2)
             << "fifteen minutes less five";
     }},
    {"a third-level opener never moves a finish time before now", kOpener, 3,
     [](MagicToolTest& t) { t.Put(3, 5, 20201, 3); }, true,
     [](MagicToolTest& t) {
         auto* box = t.Gen(3, 5);
         // Both outcomes are accepted: no box object on the cell any more, or a box whose finish
         // time has already come. The null test has to come first, as the second half reads the
         // box.
         EXPECT_TRUE(box == nullptr || box->FinishUnLockTime <= game::TimeProvider::Now().Ticks());
         EXPECT_NE(t.Count("20201_3"), 0);
     }},
    {"the opener waits while another box is opening", kOpener, 1,
     [](MagicToolTest& t) {
         t.Put(5, 6, 20202, 2);
         // A different box is already opening, and only one may do so at a time, so the tool must
         // be refused.
         t.Gen(5, 6)->StartUnlock();
         t.Put(3, 5, 20201, 2);
     },
     false,
     [](MagicToolTest& t) {
         // Zero means the unlock never started.
         EXPECT_EQ(t.Gen(3, 5)->FinishUnLockTime, 0);
         EXPECT_NE(std::ranges::find(t.messages, "already_unlock_processing"), t.messages.end());
     }},
    {"the dart pops a bubble", kDart, 1,
     [](MagicToolTest& t) {
         // The finish time lies a minute ahead, so the bubble can't run out by itself before the
         // dart reaches it.
         t.Put(3, 5, 1, 3)
             ->SetBubble(game::TimeProvider::Now().Ticks() + 60 * engine::TimeSpan::TicksPerSecond,
                         0);
     },
     true,
     [](MagicToolTest& t) {
         EXPECT_FALSE(t.item(3, 5)->IsBubble());
         // The cell's record must lose the finish time too, or the item would be a bubble again
         // after a restart.
         EXPECT_EQ(BoardTest::Record(3, 5).bubbleFinishTime, 0);
     }},
    {"the dart refuses an item that is no bubble", kDart, 3,
     [](MagicToolTest& t) { t.Put(3, 5, 1, 3); }, false,
     [](MagicToolTest& t) { EXPECT_EQ(t.at(3, 5), "1_3"); }},
};

TEST_F(MagicToolTest, EachToolActsOnATargetOfItsScopeAndRefusesAnyOther) {
    for (const auto& c : kCasts) {
        SCOPED_TRACE(c.name);
        // A fresh board for each row, because the checks count items over the whole board.
        StartBoard();
        // The tool goes down before setUp, so a row that fills the board finds 2,5 taken.
        Put(2, 5, c.toolGroup, c.toolLevel);
        c.setUp(*this);
        Watch();
        driver->Frames(2);
        const std::string tool = game::ItemIdentity::Text(c.toolGroup, c.toolLevel);
        Drag(2, 5, 3, 5);
        driver->Frames(30);
        c.check(*this);
        // Used up means none left anywhere on the board; refused means still exactly one.
        EXPECT_EQ(Count(tool), c.casts ? 0 : 1);
        if (!c.casts) {
            EXPECT_EQ(at(2, 5), tool) << "a refused tool goes home";
            // The item must point back to its home cell as well as be found there, or the next
            // drag would start from a wrong link.
            EXPECT_EQ(item(2, 5)->WrappedCell.get(), &cell(2, 5));
        }
        // Whatever the drag did, no item stays greyed.
        board().ForEachCell([](BoardCellBehaviour& cell) {
            if (auto* i = cell.Item()) {
                EXPECT_TRUE(i->Activate);
                EXPECT_FALSE(i->LevelVisible());
            }
        });
    }
}

TEST_F(MagicToolTest, DraggingAToolGreysWhatItCannotActOn) {
    Put(2, 5, kWand, 1);
    Put(3, 5, 1, 3);     // within scope
    Put(4, 5, 1, 6);     // above the first level's scope of 4
    Put(5, 5, 200, 3);   // a generator
    Put(6, 5, kWand, 1); // an equal wand: they merge
    driver->Frames(2);
    // The drag is split into press, move and release, because the greying can only be seen while
    // the tool is held.
    ASSERT_TRUE(driver->Press(Name(2, 5)));
    driver->Frames(1);
    ASSERT_TRUE(driver->Move(Name(2, 4)));
    driver->Frames(3);
    EXPECT_TRUE(item(3, 5)->Activate);
    EXPECT_TRUE(item(3, 5)->LevelVisible());
    EXPECT_FALSE(item(4, 5)->Activate);
    EXPECT_FALSE(item(5, 5)->Activate);
    EXPECT_TRUE(item(6, 5)->Activate);
    // Neither the held wand nor an equal one is greyed, though a wand can't copy a tool: the equal
    // one is a merge target.
    EXPECT_TRUE(item(2, 5)->Activate);
    EXPECT_FALSE(item(2, 5)->LevelVisible()) << "the dragged tool shows no label";
    ASSERT_TRUE(driver->Release(Name(2, 4)));
    driver->Frames(30);
    // Letting go must bring back the greyed item and take the labels off the others.
    EXPECT_TRUE(item(4, 5)->Activate);
    EXPECT_FALSE(item(3, 5)->LevelVisible());
}

TEST_F(MagicToolTest, LevelScopesAndBatteryValuesFollowTheToolLevel) {
    struct Row {
        int group;
        std::array<int, 3> scope;
    };
    // A scope is the highest target level a tool accepts. It isn't the only limit: the third-level
    // joker reaches 12, yet the cast table has it refuse 1_10 because that is the top of its
    // chain.
    for (Row r : {Row{kWand, {4, 7, 10}}, Row{kScissor, {4, 7, 10}}, Row{kBattery, {4, 7, 10}},
                  Row{kJoker, {5, 8, 12}}, Row{kDart, {5, 8, 12}}, Row{kOpener, {3, 3, 3}}}) {
        for (int level = 1; level <= 3; ++level) {
            // Every tool is put on the same cell, so the pointer is used before the next Put.
            auto* tool = Put(3, 5, r.group, level);
            ASSERT_NE(tool->MagicTool(), nullptr);
            // Levels start at 1 and the array at 0, so level 3 of the wand reads scope[2], which
            // is 10.
            EXPECT_EQ(tool->MagicTool()->MaxLevel(), r.scope[level - 1]) << r.group << "_" << level;
        }
    }
    for (int level = 1; level <= 3; ++level) {
        EXPECT_EQ(Put(3, 5, kBattery, level)->MagicTool()->BatterChargeValue(),
                  (std::array{50, 110, 250})[level - 1]);
    }
    // An ordinary item has no tool, so callers have to expect null.
    EXPECT_EQ(Put(3, 5, 1, 1)->MagicTool(), nullptr);
}

TEST_F(MagicToolTest, WhatACastDidSurvivesARestart) {
    Put(2, 5, kJoker, 1);
    Put(3, 5, 1, 4);
    Put(2, 6, kBattery, 1);
    Put(3, 6, 200, 3);
    driver->Frames(2);
    // Read before the cast; the expected count is this plus 50, the first-level amount.
    int charges = Gen(3, 6)->Battery()->Count();
    Drag(2, 5, 3, 5);
    Drag(2, 6, 3, 6);
    driver->Frames(30);
    // Taken after both casts, so the comparison covers every effect at once, including the two
    // used-up tools.
    auto before = board().Report();
    Restart();
    EXPECT_EQ(board().Report(), before);
    EXPECT_EQ(at(3, 5), "1_5");
    EXPECT_EQ(at(2, 5), "");
    EXPECT_EQ(Gen(3, 6)->Battery()->Count(), charges + 50);
    // The count alone isn't enough: the over-charged state has to come back from the save as well.
    EXPECT_TRUE(Gen(3, 6)->Battery()->IsOverCharged());
}

} // namespace
} // namespace board_test
