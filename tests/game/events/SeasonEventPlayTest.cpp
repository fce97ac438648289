// A season event played from the splash screen with the device clock inside the spring season:
// merges on the main board fill the event's stock, the generator throws stocked items onto the
// event board, merges there raise them, delivered items finish missions, the grand prize is paid
// once, everything survives a restart, and the season closes cleanly when the clock passes its
// end while the board is open.

#include <gtest/gtest.h>

#include "engine/json/StateReport.h"
#include "engine/time/ClockModule.h"
#include "engine/time/DateTime.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/data/UserAPI.h"
#include "game/events/EventBoardController.h"
#include "game/events/EventCellBehaviour.h"
#include "game/events/EventItemBehaviour.h"
#include "game/events/SeasonEvents.h"
#include "game/events/UISeasonEventBoard.h"
#include "game/unlocks/GameUnlockContents.h"
#include "tests/game/root/StartupFixture.h"

namespace {

using engine::DateTime;
using game::UserAPI;

constexpr int32_t kSakura = 7001;

class SeasonEventPlayTest : public shell_test::StartupTest {
protected:
    // A run at `now` (device time) that reaches the board with a player of level 4.
    void Play(DateTime now) {
        Boot();
        driver->DeviceClock().Set(now);
        ASSERT_TRUE(ReachBoard());
        UserAPI::GetLevelData().Level = 4;
        // The features of those levels were announced before: no spotlight covers the board.
        game::GameUnlockContents::FinishTutorial("inven");
        game::GameUnlockContents::FinishTutorial("daily_bonus_track");
        driver->Wait(1.2);
    }
    static game::SeasonEvents& Season() { return *game::SeasonEvents::Current(); }
    static int32_t Stocked() { return Season().Display() ? Season().Display()->Total() : 0; }

    // Merges two copies of a top-level-minus-one coffee on the main board until the stock
    // has taken something (the drop table's chance is small); false after `tries`.
    bool MergeUntilStocked(int tries) {
        auto* board = game::BoardController::Current();
        std::vector<game::BoardCellBehaviour*> open;
        board->ForEachCell([&open](game::BoardCellBehaviour& cell) {
            if (!cell.IsLock && open.size() < 2) {
                open.push_back(&cell);
            }
        });
        if (open.size() < 2) {
            return false;
        }
        auto* a = open[0];
        auto* b = open[1];
        for (int i = 0; i < tries; ++i) {
            a->RemoveItem();
            b->RemoveItem();
            board->GenerateItemOnCell(a->X(), a->Y(), 1, 9, true);
            board->GenerateItemOnCell(b->X(), b->Y(), 1, 9, true);
            driver->Frames(2);
            driver->Drag(*driver->PointOf("//" + b->gameObject().name()),
                         *driver->PointOf("//" + a->gameObject().name()));
            driver->Wait(1.5);
            if (Stocked() > 0) {
                a->RemoveItem();
                b->RemoveItem();
                return true;
            }
        }
        return false;
    }
    static game::EventCellBehaviour* EventCell(int x, int y) {
        return game::EventBoardController::Current()->GetCell(x, y);
    }
    // A tap selects the item, a double tap then delivers it (as on the main board).
    void DoubleTap(int x, int y) {
        auto at = *driver->PointOf("//event_" + std::to_string(x) + "_" + std::to_string(y));
        driver->Tap(at);
        driver->Wait(0.6);
        driver->Tap(at);
        driver->Frames(6);
        driver->Tap(at);
        driver->Frames(6);
        driver->Tap(at);
        driver->Frames(6);
    }
};

TEST_F(SeasonEventPlayTest, ASpringSeasonIsPlayedThroughItsMissionsAndClosesCleanly) {
    Play(DateTime(2027, 3, 20, 12, 0, 0));
    auto state = engine::StateReport::Collect()["season"];
    EXPECT_EQ(state["active"], "Sakura");
    EXPECT_EQ(state["open"], true);
    EXPECT_EQ(state["timeLeft"], "29D 11:59");
    ASSERT_TRUE(driver->IsActive("//btnEvent"));

    // Main-board merges feed the stock.
    ASSERT_TRUE(MergeUntilStocked(80));
    EXPECT_TRUE(UserAPI::GetBoardData().eventBoardSpawnItems.contains("Sakura"));
    // Purchases add to it the same way; foreign groups are ignored.
    Season().AddStockItem(kSakura, 1, 7);
    Season().AddStockItem(kSakura + 1, 1, 50);
    int32_t stocked = Stocked();
    EXPECT_GE(stocked, 8);

    ASSERT_TRUE(driver->Tap("//btnEvent"));
    driver->Wait(1);
    // The button opens the event's page; its board entry opens the board.
    ASSERT_TRUE(driver->Tap("//eventPage/Panel/cell_Board"));
    driver->Wait(1);
    ASSERT_TRUE(driver->IsActive("//seasonEventBoard"));
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(driver->Tap("//btnGenerator"));
        driver->Frames(4);
    }
    // Items in flight ignore touches; they land within the second.
    EXPECT_TRUE(EventCell(0, 0)->Item()->Putting());
    driver->Wait(1.5);
    EXPECT_EQ(Stocked(), stocked - 4);
    for (int x = 0; x < 4; ++x) {
        ASSERT_NE(EventCell(x, 0)->Item(), nullptr) << x;
        EXPECT_EQ(EventCell(x, 0)->Item()->Value(), 1);
    }
    // Two merges make two level-2 items, the level the first mission asks for.
    driver->Drag(*driver->PointOf("//event_1_0"), *driver->PointOf("//event_0_0"));
    driver->Frames(10);
    driver->Drag(*driver->PointOf("//event_3_0"), *driver->PointOf("//event_2_0"));
    driver->Frames(10);
    ASSERT_NE(EventCell(0, 0)->Item(), nullptr);
    EXPECT_EQ(EventCell(0, 0)->Item()->Value(), 2);
    EXPECT_EQ(EventCell(1, 0)->Item(), nullptr);
    // At the asked level the items stop merging: a drop swaps instead.
    driver->Drag(*driver->PointOf("//event_2_0"), *driver->PointOf("//event_0_0"));
    driver->Frames(10);
    ASSERT_NE(EventCell(0, 0)->Item(), nullptr);
    EXPECT_EQ(EventCell(0, 0)->Item()->Value(), 2);
    // The event board's record never touches the main board's.
    for (const auto& [key, cell] : UserAPI::GetBoardData().onBoardItem) {
        EXPECT_NE(cell.group, kSakura) << key;
    }
    EXPECT_EQ(UserAPI::GetBoardData().onEventBoardItem["0,0"].group, kSakura);

    int64_t energy = UserAPI::GetAssetData().Energy;
    DoubleTap(0, 0);
    auto items = game::EventBoardController::Current()->GetBoardItems();
    ASSERT_EQ(items.size(), 1u);
    DoubleTap(items[0]->WrappedCell->X(), items[0]->WrappedCell->Y());
    driver->Wait(1);
    state = engine::StateReport::Collect()["season"];
    EXPECT_EQ(state["missions"][0]["progress"], 2);
    EXPECT_EQ(state["missions"][0]["paid"], true);
    EXPECT_EQ(state["missionsDone"], 1);
    EXPECT_EQ(UserAPI::GetAssetData().Energy, energy + 20) << "the first mission's reward";

    // A restart keeps the board, the stock and the ladder.
    auto before = engine::StateReport::Collect()["season"];
    driver->Back();
    driver->Wait(1);
    Stop();
    Play(DateTime(2027, 3, 20, 13, 0, 0));
    ASSERT_TRUE(driver->Tap("//btnEvent"));
    driver->Wait(1);
    // The button opens the event's page; its board entry opens the board.
    ASSERT_TRUE(driver->Tap("//eventPage/Panel/cell_Board"));
    driver->Wait(1);
    auto after = engine::StateReport::Collect()["season"];
    EXPECT_EQ(after["board"], before["board"]);
    EXPECT_EQ(after["stock"], before["stock"]);
    EXPECT_EQ(after["missions"], before["missions"]);

    // Finish the ladder through the model, then let the season end with the board open: the
    // screen closes, the earned grand prize is paid once and the season stays closed.
    auto& ladder = *Season().Mission();
    for (size_t i = 0; i < ladder.Cells().size(); ++i) {
        while (!ladder.Cells()[i].IsComplete()) {
            ASSERT_GE(ladder.Deliver(ladder.Cells()[i].value), 0);
        }
    }
    ASSERT_TRUE(ladder.AllCompleted());
    int64_t dia = UserAPI::GetAssetData().Dia;
    driver->DeviceClock().Set(DateTime(2027, 4, 19, 0, 0, 5));
    driver->Wait(1.5);
    EXPECT_FALSE(driver->IsActive("//seasonEventBoard"));
    EXPECT_FALSE(driver->IsActive("//btnEvent"));
    state = engine::StateReport::Collect()["season"];
    EXPECT_EQ(state["open"], false);
    EXPECT_EQ(state["timeLeft"], "00:00:00");
    EXPECT_EQ(state["totalReward"], "claimed");
    // The grand prize is a board item: it went to the main board's event box.
    auto& box = UserAPI::GetContentsData().EventItems;
    ASSERT_FALSE(box.empty());
    EXPECT_EQ(box.back().group, 601);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, dia);

    // The clock turned back into the season: it does not open again.
    driver->DeviceClock().Set(DateTime(2027, 4, 10, 0, 0, 0));
    driver->Wait(1.5);
    EXPECT_FALSE(driver->IsActive("//btnEvent"));
    EXPECT_FALSE(game::UISeasonEventBoard::OpenScreen());
    size_t boxed = box.size();
    Stop();
    Play(DateTime(2027, 4, 10, 0, 0, 0));
    EXPECT_FALSE(driver->IsActive("//btnEvent"));
    EXPECT_FALSE(Season().IsOpen());
    EXPECT_EQ(UserAPI::GetContentsData().EventItems.size(), boxed) << "nothing paid twice";
}

} // namespace
