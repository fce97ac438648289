// What a player's drag does on the board: the drop rules in their order, the cell a new item
// goes to, and the input faults a drag must never show (a slow drag that never starts, a drop
// replayed onto a cell the item left, a failed drop that leaves the item stuck).

#include "BoardFixture.h"

#include <stdexcept>

#include "engine/core/Screen.h"
#include "engine/testing/PlayerView.h"
#include "game/board/BoardItemCollisionHandler.h"
#include "game/board/InGameMessage.h"
#include "game/data/SettingConfig.h"

namespace board_test {
namespace {

// One row of the drop table: setUp arranges the board, the item on (fx, fy) is dragged to (tx,
// ty), and check reads the result. Both functions take the running test as an argument because the
// table exists before any test does.
struct DropCase {
    const char* name;
    std::function<void(BoardTest&)> setUp;
    int fx, fy, tx, ty;
    std::function<void(BoardTest&)> check;
};

// Rows 3 to 6 are open on the start board; each case first frees the cells it uses.
void FreeRow(BoardTest& t, int y) {
    // Clear takes only the item away. Put also unlocks the cell and lets a frame pass, so a test
    // that only clears must step the frames itself.
    for (int x = 0; x < 7; ++x) {
        t.Clear(x, y);
    }
}

const DropCase kDrops[] = {
    {"onto an empty cell the item moves",
     [](BoardTest& t) {
         FreeRow(t, 5);
         t.Put(2, 5, 1, 1);
     },
     2, 5, 3, 5,
     [](BoardTest& t) {
         EXPECT_EQ(t.at(3, 5), "1_1");
         EXPECT_EQ(t.at(2, 5), "");
         // The saved record has to follow the move: the old cell's id is emptied, and the new
         // cell's is its own key, "3,5".
         EXPECT_EQ(BoardTest::Record(2, 5).id, "");
         EXPECT_EQ(BoardTest::Record(3, 5).id, "3,5");
     }},
    {"equal items merge to the next level and open the boxes around",
     [](BoardTest& t) {
         FreeRow(t, 5);
         t.Put(3, 5, 1, 2);
         t.Put(4, 5, 1, 2);
         // The box stands directly below the merge cell. Opening it is one step of two: the item
         // comes out of the box frozen, not free, and the record says so too.
         t.Put(4, 4, 2, 1)->SetBox(true);
     },
     3, 5, 4, 5,
     [](BoardTest& t) {
         EXPECT_EQ(t.at(4, 5), "1_3");
         EXPECT_EQ(t.at(3, 5), "");
         EXPECT_FALSE(t.item(4, 4)->IsBox);
         EXPECT_TRUE(t.item(4, 4)->IsFreeze);
         EXPECT_TRUE(BoardTest::Record(4, 4).isFreeze);
         EXPECT_EQ(BoardTest::Record(4, 5).value, 3);
         // Each case starts as a new player, so the counter begins at 0 and a 1 means exactly one
         // merge.
         EXPECT_EQ(UserAPI::GetLogData("Quilly_merge", 0), 1);
     }},
    {"an equal item dropped on a frozen one merges and thaws it",
     [](BoardTest& t) {
         FreeRow(t, 5);
         t.Put(2, 5, 1, 1);
         // Frozen matters only for being picked up: such an item can still be the target of a
         // merge, while the last case shows that it cannot be dragged.
         t.Put(3, 5, 1, 1)->SetFreezeItem(true);
     },
     2, 5, 3, 5,
     [](BoardTest& t) {
         EXPECT_EQ(t.at(3, 5), "1_2");
         EXPECT_FALSE(t.item(3, 5)->IsFreeze);
         EXPECT_EQ(UserAPI::GetLogData("use_content/merge_unfreeze", 0), 1);
     }},
    {"different items swap, the displaced one to a free neighbour",
     [](BoardTest& t) {
         FreeRow(t, 5);
         t.Put(2, 5, 1, 1);
         t.Put(3, 5, 2, 1);
         // With the cells above and below taken, the displaced item goes right to (4, 5), not into
         // (2, 5), which the dragged item has just left.
         t.Put(3, 6, 2, 2);
         t.Put(3, 4, 2, 2);
     },
     2, 5, 3, 5,
     [](BoardTest& t) {
         EXPECT_EQ(t.at(3, 5), "1_1");
         EXPECT_EQ(t.at(4, 5), "2_1");
         EXPECT_EQ(t.at(2, 5), "");
     }},
    {"a swap without a free neighbour exchanges the two cells",
     [](BoardTest& t) {
         FreeRow(t, 5);
         t.Put(2, 5, 1, 1);
         t.Put(3, 5, 2, 1);
         // This also closes the right side, so the only place left beside the target is the cell
         // the dragged item came from.
         t.Put(4, 5, 2, 2);
         t.Put(3, 6, 2, 2);
         t.Put(3, 4, 2, 2);
     },
     2, 5, 3, 5,
     [](BoardTest& t) {
         EXPECT_EQ(t.at(3, 5), "1_1");
         EXPECT_EQ(t.at(2, 5), "2_1");
     }},
    {"two items of one chain at different levels swap instead of merging",
     [](BoardTest& t) {
         FreeRow(t, 5);
         // Same group but levels 2 and 3: a merge needs both to be equal, so the drop is treated
         // like one between different items.
         t.Put(2, 5, 1, 2);
         t.Put(3, 5, 1, 3);
         t.Put(3, 6, 2, 2);
         t.Put(3, 4, 2, 2);
     },
     2, 5, 3, 5,
     [](BoardTest& t) {
         EXPECT_EQ(t.at(3, 5), "1_2");
         EXPECT_EQ(t.at(4, 5), "1_3");
         EXPECT_EQ(UserAPI::GetLogData("Quilly_merge", 0), 0);
     }},
    {"two top-level items of one chain swap instead of merging",
     [](BoardTest& t) {
         FreeRow(t, 5);
         // These are equal in group and level, yet there is no next level to merge into, so the
         // merge rule must give way to the swap.
         t.Put(2, 5, 1, 10);
         t.Put(3, 5, 1, 10);
     },
     2, 5, 3, 5,
     [](BoardTest& t) {
         EXPECT_EQ(t.at(3, 5), "1_10");
         // This case does not pin down which neighbour takes the displaced item, so the texts of
         // all four are joined and one of them must be filled.
         EXPECT_NE(t.at(2, 5) + t.at(4, 5) + t.at(3, 6) + t.at(3, 4), "");
         EXPECT_EQ(UserAPI::GetLogData("Quilly_merge", 0), 0);
     }},
    {"onto a box the item goes home",
     [](BoardTest& t) {
         FreeRow(t, 5);
         t.Put(2, 5, 1, 1);
         // The boxed item is the dragged one's equal, so the case also shows that the box is
         // checked before the merge.
         t.Put(3, 5, 1, 1)->SetBox(true);
     },
     2, 5, 3, 5,
     [](BoardTest& t) {
         EXPECT_EQ(t.at(2, 5), "1_1");
         EXPECT_TRUE(t.item(3, 5)->IsBox);
     }},
    {"onto a locked cell the item goes home", [](BoardTest& t) { t.Put(2, 6, 1, 1); }, 2, 6, 2, 7,
     [](BoardTest& t) {
         // Put unlocks only the cell it fills, so (2, 7) keeps the lock it has on the start board.
         EXPECT_EQ(t.at(2, 6), "1_1");
         EXPECT_EQ(t.at(2, 7), "");
     }},
    {"a frozen item cannot be dragged",
     [](BoardTest& t) {
         FreeRow(t, 5);
         t.Put(2, 5, 1, 1)->SetFreezeItem(true);
     },
     2, 5, 3, 5,
     [](BoardTest& t) {
         EXPECT_EQ(t.at(2, 5), "1_1");
         EXPECT_EQ(t.at(3, 5), "");
     }},
};

TEST_F(BoardTest, DropRules) {
    for (const auto& c : kDrops) {
        SCOPED_TRACE(c.name);
        // A fresh data directory for each case keeps the board and the merge counters of one case
        // out of the next. The set-up has to come after Start, which builds the board it works on.
        NewPlayer();
        Start();
        c.setUp(*this);
        // Clearing runs no frame of its own, so these let removed items go before the touch.
        driver->Frames(2);
        Drag(c.fx, c.fy, c.tx, c.ty);
        c.check(*this);
        // Every drop leaves the moved items resting on their cells.
        for (int x = 0; x < 7; ++x) {
            for (int y = 0; y < 9; ++y) {
                if (auto* i = item(x, y)) {
                    EXPECT_FALSE(i->Dragging());
                    // Cell and item refer to each other, and a drop that updates one side only
                    // would show here.
                    EXPECT_EQ(i->WrappedCell.get(), &cell(x, y));
                }
            }
        }
    }
}

TEST_F(BoardTest, NewItemGoesToTheNearestFreeCellClockwiseFromAboveTheSelection) {
    Start();
    for (int y = 3; y <= 6; ++y) {
        FreeRow(*this, y);
    }
    board().SetSelectedItem(Put(3, 4, 1, 1));
    // The eight cells around (3, 4) come first, from the one above and on clockwise to (2, 5).
    // Then the search widens and starts above again, at (3, 6).
    const std::pair<int, int> expected[] = {{3, 5}, {4, 5}, {4, 4}, {4, 3}, {3, 3},
                                            {2, 3}, {2, 4}, {2, 5}, {3, 6}};
    for (auto [x, y] : expected) {
        auto* next = board().GetPutValidCell();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(std::pair(next->X(), next->Y()), std::pair(x, y));
        // Filling the cell just offered makes the next call move on to the following one in the
        // order.
        Put(next->X(), next->Y(), 2, 1);
    }
    // Under a locked row the ring's upper cells are missing: the right neighbour comes first.
    FreeRow(*this, 6);
    board().SetSelectedItem(Put(3, 6, 1, 1));
    auto* next = board().GetPutValidCell();
    ASSERT_NE(next, nullptr);
    // Row 7 is locked, so (3, 7) and (4, 7), the first two of the ring, are passed over and (4, 6)
    // is next.
    EXPECT_EQ(std::pair(next->X(), next->Y()), std::pair(4, 6));
}

TEST_F(BoardTest, SlowDragStartsOnceThePointerLeftThePressPoint) {
    Start();
    FreeRow(*this, 5);
    Put(2, 5, 1, 1);
    auto from = *driver->PointOf(Name(2, 5));
    driver->Press(from);
    driver->Frames(1);
    // The press alone selects the item; dragging has to wait for movement.
    ASSERT_EQ(board().SelectedItem(), item(2, 5));
    for (int i = 1; i <= 6; ++i) {
        // The pointer creeps by 1 each frame and ends 6 from the press point. A threshold on the
        // movement of a single frame would never be met; the distance from the press point is what
        // must count.
        driver->Move({from.x + static_cast<float>(i), from.y});
        driver->Frames(1);
    }
    EXPECT_TRUE(item(2, 5)->Dragging());
    auto to = *driver->PointOf(Name(3, 5));
    for (int i = 1; i <= 10; ++i) {
        driver->Move({from.x + (to.x - from.x) * static_cast<float>(i) / 10, from.y});
        driver->Frames(1);
    }
    driver->Release(to);
    driver->Frames(30);
    EXPECT_EQ(at(3, 5), "1_1");
}

TEST_F(BoardTest, DropLandsOnlyWhereTheItemIsLetGoAndATapNeverReplaysAnEarlierTarget) {
    Start();
    FreeRow(*this, 5);
    Put(2, 5, 1, 1);
    // Over the empty cells of the row and off the board's edge: no cell under it any more.
    auto from = *driver->PointOf(Name(2, 5));
    auto edge = *driver->PointOf(Name(6, 5));
    driver->Press(from);
    driver->Frames(1);
    // Twelve even steps take the item over every free cell to the last column, so a remembered
    // target would be (6, 5) when the pointer leaves the board.
    for (int i = 1; i <= 12; ++i) {
        driver->Move({from.x + (edge.x - from.x) * static_cast<float>(i) / 12, from.y});
        driver->Frames(1);
    }
    engine::Vec2 outside{719, from.y};
    driver->Move(outside);
    driver->Frames(2);
    driver->Release(outside);
    driver->Frames(30);
    EXPECT_EQ(at(2, 5), "1_1");
    EXPECT_EQ(at(6, 5), "");

    // A tap presses and releases without dragging. If the earlier drag had left a target behind,
    // one of these would send the item there, which is why the whole row is checked.
    Tap(2, 5);
    Tap(2, 5);
    EXPECT_EQ(at(2, 5), "1_1");
    for (int x = 3; x < 7; ++x) {
        EXPECT_EQ(at(x, 5), "");
    }
}

// A resolver that fails the way a broken rule would.
struct FailingDrop : game::BoardItemCollisionHandler {
    using BoardItemCollisionHandler::BoardItemCollisionHandler;
    // The exception comes out in the middle of handling the release, when the item has been let go
    // but not yet placed.
    void HandlePutCollide(BoardCellBehaviour*, BoardCellBehaviour*) override {
        throw std::runtime_error("drop rule failed");
    }
};

TEST_F(BoardTest, FailedDropLeavesTheItemHomeAndTheBoardTakingTheNextDrop) {
    Start();
    FreeRow(*this, 5);
    Put(2, 5, 1, 1);
    // The board takes ownership of the handler, so it can be exchanged in a running game.
    board().SetCollisionHandler(std::make_unique<FailingDrop>(board()));
    Drag(2, 5, 3, 5);
    ASSERT_NE(item(2, 5), nullptr);
    EXPECT_FALSE(item(2, 5)->Dragging());
    auto rest = item(2, 5)->transform().position();
    // An item rests at local (0, 0, -1) of its cell. Going through the cell's transform gives that
    // point in world space, and only x and y are compared.
    auto home = cell(2, 5).transform().TransformPoint({0, 0, -1});
    EXPECT_NEAR(rest.x, home.x, 0.01f);
    EXPECT_NEAR(rest.y, home.y, 0.01f);

    board().SetCollisionHandler(std::make_unique<game::BoardItemCollisionHandler>(board()));
    // The same drag with the real rules must now work, which shows that the failure left no drag
    // half finished.
    Drag(2, 5, 3, 5);
    EXPECT_EQ(at(3, 5), "1_1");
}

TEST_F(BoardTest, UndoOfASaleNeverCoversTheItemNowOnItsCell) {
    Start();
    FreeRow(*this, 5);
    auto& undo = main->Mgr().Undo();
    const auto* sold = main->Mgr().GetItemProp(1, 3);
    ASSERT_NE(sold, nullptr);
    UserAPI::GetAssetData().Gold = 15;

    // The saved action holds the item, the cell it was sold from and the 10 gold paid for it.
    // Undoing takes that gold back: 15 - 10 = 5.
    undo.SaveAction({*sold, 2, 5, 10});
    Put(2, 5, 2, 1);
    EXPECT_TRUE(undo.Undo(board()));
    EXPECT_EQ(at(2, 5), "2_1");
    // With its old cell taken, the item returns to some other one; the test asks only that it is
    // on the board.
    EXPECT_NE(board().FindItem(1, 3), nullptr);
    EXPECT_EQ(UserAPI::GetAssetData().Gold, 5);

    // Gold spent since the sale: the sale stands, nothing comes back.
    undo.SaveAction({*sold, 4, 5, 10});
    // 5 gold cannot repay 10. The refusal changes neither board nor gold and keeps the saved
    // action, so the same undo succeeds once there is enough, and exactly 10 is enough.
    EXPECT_FALSE(undo.Undo(board()));
    EXPECT_EQ(at(4, 5), "");
    EXPECT_EQ(UserAPI::GetAssetData().Gold, 5);
    UserAPI::GetAssetData().Gold = 10;
    EXPECT_TRUE(undo.Undo(board()));
    EXPECT_EQ(at(4, 5), "1_3");
    EXPECT_EQ(UserAPI::GetAssetData().Gold, 0);
}

// A second tap on a selected currency item collects it into the wallet, once.
TEST_F(BoardTest, SecondTapOnACoinCollectsItOnce) {
    Start();
    FreeRow(*this, 5);
    Put(3, 5, 501, 2);
    auto before = UserAPI::GetAssetData().Gold;
    Tap(3, 5);
    // The first tap only selects; the coin must still be there.
    EXPECT_EQ(at(3, 5), "501_2");
    driver->Frames(30);
    Tap(3, 5);
    driver->Frames(60);
    EXPECT_EQ(at(3, 5), "");
    // Measured against the gold held before, so collecting twice would show as two rewards.
    EXPECT_EQ(UserAPI::GetAssetData().Gold, before + main->Mgr().GetItemProp(501, 2)->reward);
}

TEST_F(BoardTest, LockOpensWhenThePlayerReachesItsLevelButNeverOnTheExpansionRow) {
    Start();
    ASSERT_TRUE(cell(4, 7).IsLock);
    // A tap on a locked cell tells the player it opens later.
    Tap(4, 7);
    EXPECT_FALSE(main->Msg()->text().empty());
    // The level is stored before the event is raised, so a listener sees the new level whether it
    // reads the record or the argument.
    UserAPI::GetLevelData().Level = 2;
    game::GameEvents::OnUserLevelUp().Raise(2);
    EXPECT_FALSE(cell(4, 7).IsLock);
    EXPECT_FALSE(cell(4, 7).lockBadge->activeSelf());
    EXPECT_TRUE(cell(5, 7).IsLock);
    // One event jumps from 2 to 30, and the locks of the levels in between must open with it. Row
    // 0 stays shut because it is bought, not earned.
    UserAPI::GetLevelData().Level = 30;
    game::GameEvents::OnUserLevelUp().Raise(30);
    for (int x = 0; x < 7; ++x) {
        EXPECT_TRUE(cell(x, 0).IsLock);
        EXPECT_FALSE(cell(x, 8).IsLock);
    }
}

TEST_F(BoardTest, TheExpansionButtonOffersTheLockedRowFromLevelFiveUntilItIsBought) {
    // The level is set before the board is built, so the button's first state is also tested below
    // the threshold.
    Start([] { UserAPI::GetLevelData().Level = 4; });
    // A stand-in for the shop's purchase screen, which the button opens.
    auto* screenObject = engine::GameObject::CreateUI("boardExpand");
    auto* screen = screenObject->AddComponent<game::ViewController>();
    // It starts inactive, so finding it open later can only come from the tap on the button.
    screenObject->SetActive(false);
    game::UIViews::Instance()->Add("boardExpand", screen);
    driver->Frames(2);
    auto* button = board().expandButton.get();
    ASSERT_NE(button, nullptr);
    for (int x = 0; x < 7; ++x) {
        EXPECT_TRUE(cell(x, 0).IsLock);
        // The locked expansion cells show no badge of their own; the button speaks for the whole
        // row.
        EXPECT_FALSE(cell(x, 0).lockBadge->activeSelf());
    }
    EXPECT_FALSE(button->activeSelf()) << "not before level 5";
    const struct {
        int level;
        bool shown;
    } levels[] = {{4, false}, {5, true}, {6, true}};
    for (const auto& c : levels) {
        UserAPI::GetLevelData().Level = c.level;
        game::GameEvents::OnUserLevelUp().Raise(c.level);
        EXPECT_EQ(button->activeSelf(), c.shown) << "level " << c.level;
    }
    // Over the middle of the row, a little larger than a cell, clear of the side buttons.
    const auto& home = cell(3, 0).transform();
    // Column 3 is the middle of columns 0 to 6, so its cell gives the centre of the row.
    EXPECT_NEAR(button->transform().position().x, home.position().x, 1e-4);
    EXPECT_NEAR(button->transform().position().y, home.position().y, 1e-4);
    EXPECT_NEAR(button->transform().lossyScale().x, 1.3f * home.lossyScale().x, 1e-4);
    auto rect = engine::testing::PlayerView::ScreenRect(*button);
    // The button is wider than a cell, so its rectangle on screen is checked at both ends against
    // the columns kept for the side buttons.
    EXPECT_GE(rect.x, BoardController::kSideColumnPixels);
    EXPECT_LE(rect.x + rect.width,
              engine::Screen::Get().width - BoardController::kSideColumnPixels);

    ASSERT_TRUE(driver->Tap("//InGameBoardExpand"));
    driver->Frames(30);
    EXPECT_TRUE(screen->isOpen()) << "a tap opens the purchase screen";
    screen->ForceClose();
    driver->Frames(30);

    // Bought: the row opens and the button stays away, also at the next level and start.
    UserAPI::GetPurchase().PurchaseCount.insert_or_assign(BoardController::kExpandProduct, 1);
    board().UnlockExpandLine();
    // Hidden by hand first, so that the next check tells whether the level event brings it back.
    button->SetActive(false);
    game::GameEvents::OnUserLevelUp().Raise(7);
    EXPECT_FALSE(button->activeSelf());
    Restart();
    driver->Frames(2);
    // The restart builds a new engine and board, so `button` and `screen` no longer point at
    // living objects and the button is fetched again. What is checked from here on comes from the
    // saved record.
    EXPECT_FALSE(board().expandButton->activeSelf());
    for (int x = 0; x < 7; ++x) {
        EXPECT_FALSE(cell(x, 0).IsLock);
        EXPECT_EQ(at(x, 0), "601_5");
    }
}

TEST_F(BoardTest, MergeHintPairsOnlyUnboxedEqualItems) {
    Start();
    for (int y = 3; y <= 6; ++y) {
        FreeRow(*this, y);
    }
    // A boxed item and a free one of the same kind: the box rules out the only pair in the open
    // rows.
    Put(0, 3, 1, 4)->SetBox(true);
    Put(6, 6, 1, 4);
    board().FindMergeableItem();
    EXPECT_FALSE(board().ActivateMergeable());
    // Frozen items do count for the hint, since a free one can be merged onto them.
    Put(3, 3, 1, 4)->SetFreezeItem(true);
    Put(5, 5, 1, 4);
    board().FindMergeableItem();
    EXPECT_TRUE(board().ActivateMergeable());
    game::GameEvents::SelectItem().Raise();
    // Selecting an item drops the pair that was found, although the items have not moved; it takes
    // another search to get it back.
    EXPECT_FALSE(board().ActivateMergeable());

    // The player's merge-guide switch keeps the timed check from showing it.
    game::SettingConfig().HandleToggleChange(game::ToggleType::MergeGuide, false);
    // Waiting longer than the interval makes sure that a timed check falls within it. With the
    // switch on again, the same wait finds the pair without a direct call to the search.
    driver->Wait(game::BoardController::MERGEABLE_CHECK_INTERVAL + 1);
    EXPECT_FALSE(board().ActivateMergeable());
    game::SettingConfig().HandleToggleChange(game::ToggleType::MergeGuide, true);
    driver->Wait(game::BoardController::MERGEABLE_CHECK_INTERVAL + 1);
    EXPECT_TRUE(board().ActivateMergeable());
}

} // namespace
} // namespace board_test
