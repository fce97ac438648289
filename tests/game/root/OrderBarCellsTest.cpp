// The order bar's other cells in a whole run: the first top item of a chain offers its reward
// cell, which pays when the player taps it; on the way to the street the bar scrolls back to its
// first cell.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/json/StateReport.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardManager.h"
#include "game/board/InGameMain.h"
#include "game/data/GameLog.h"
#include "game/data/GameResLoader.h"
#include "game/data/UserAPI.h"
#include "game/orders/UIOrderList.h"
#include "game/orders/UIOrderListHighLevelReward.h"
#include "game/root/GameController.h"
#include "game/root/GameMain.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

TEST_F(StartupTest, MergingAChainsTopItemOffersItsRewardCellWhichPaysOnATap) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    driver->Frames(60);
    auto* main = game::GameMain::Instance()->InGame()->GetComponent<game::InGameMain>();
    ASSERT_NE(main, nullptr);
    auto& board = main->Ctr();
    const int32_t top = board.Mgr().GetLastValueInProps(1);
    ASSERT_GT(top, 1);
    for (int x : {2, 3}) {
        board.GetCell(x, 5)->RemoveItem();
        board.GetCell(x, 5)->SetLock(false, true, 0);
        board.GenerateItemOnCell(x, 5, 1, top - 1, true);
    }
    driver->Frames(2);
    ASSERT_TRUE(driver->Drag("//2_5", "//3_5"));
    driver->Frames(60);

    auto rewards = engine::StateReport::Collect()["orders"]["highLevelRewards"];
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0]["group"], 1);
    EXPECT_EQ(rewards[0]["value"], top);

    const int64_t dia = game::UserAPI::GetAssetData().Dia;
    // The HUD's event-box cell stands over the row's left end for now, so the cell's button is
    // pressed directly.
    auto* bar = game::GameMain::Instance()->orderList.get();
    ASSERT_EQ(bar->HighLevelRewardCells().size(), 1u);
    bar->HighLevelRewardCells().front()->OnClick();
    driver->Frames(120);
    EXPECT_EQ(game::UserAPI::GetAssetData().Dia, dia + 9);
    EXPECT_TRUE(game::GameLog::IsReceivedHighLevelReward(1, top));
    EXPECT_TRUE(engine::StateReport::Collect()["orders"]["highLevelRewards"].empty());
}

TEST_F(StartupTest, ASavedRewardCellOfARewardBoxChainShowsTheBoxsPicture) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    // The piggy bank's top, merged in an earlier session: the reward boxes have a table of
    // their own, apart from the item table.
    game::UserAPI::GetContentsData().highLevelRewards["500_3"] = {500, 3};
    game::UserAPI::SaveAllData(false);
    Boot();
    ASSERT_TRUE(ReachBoard());
    driver->Frames(60);
    auto* bar = game::GameMain::Instance()->orderList.get();
    ASSERT_EQ(bar->HighLevelRewardCells().size(), 1u);
    const auto picture = game::GameResLoader::BoardItem(500, 3);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(bar->HighLevelRewardCells().front()->imgItem->sprite(), picture)
        << "not a blank square";
}

TEST_F(StartupTest, TheWayToTheStreetScrollsTheOrderBarBackToItsFirstCell) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    auto* main = game::GameMain::Instance();
    ASSERT_TRUE(main && main->orderList && main->orderList->Root());
    auto& row = *main->orderList->Root()->transform().rectTransform();
    row.SetAnchoredPosition({-180, row.anchoredPosition().y});

    auto* controller = game::GameController::Instance();
    controller->GoToOutGame();
    ASSERT_TRUE(driver->RunUntil([&] { return controller->IsOutGameMode(); }, 240));
    EXPECT_FLOAT_EQ(row.anchoredPosition().x, 0);
    EXPECT_FALSE(controller->IsInGameMode());
}

} // namespace
} // namespace shell_test
