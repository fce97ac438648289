// The daily quests as a player meets them, played by a line script through the test driver:
// a merge on the board counts towards the merge quest, its claim button pays, the total reward
// shows the chest in the item book until every quest is claimed, and a restart keeps it all.

#include <gtest/gtest.h>

#include <string>

#include "engine/testing/ScriptRunner.h"
#include "game/data/UserAPI.h"
#include "game/orders/QuestManager.h"
#include "game/ui/UIViews.h"
#include "tests/game/root/StartupFixture.h"

namespace orders_test {
namespace {

using game::GameActionType;
using game::QuestManager;
using game::UserAPI;

class DailyQuestScreenTest : public shell_test::StartupTest {
protected:
    // Runs script lines through the driver; the fixture's own driver steps aside meanwhile.
    int Play(const std::string& lines) {
        driver.reset();
        engine::testing::ScriptRunner runner(*engine);
        int status = runner.RunText(lines, dir.path, "daily quests");
        error = runner.error();
        driver = std::make_unique<engine::testing::TestDriver>(*engine);
        return status;
    }
    std::string error;
};

TEST_F(DailyQuestScreenTest, AMergeCountsTheClaimPaysAndARestartKeepsTheClaim) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    auto* quests = QuestManager::Current();
    ASSERT_NE(quests, nullptr);
    // Today's quests begin with the merge quest (goal 60), one merge short of it.
    UserAPI::GetQuestData().todayQuests = {8, 1, 2, 3, 4};
    quests->SetTodayQuests();
    quests->SetDailyQuestProgress(GameActionType::MERGE, 59);
    int64_t energy = UserAPI::GetAssetData().Energy;

    ASSERT_EQ(Play("expect //btnDailyQuest/goBadge inactive\n"
                   "drag //3_5 //5_5\n" // 1_1 onto 1_1
                   "frames 40\n"
                   "expect //btnDailyQuest/goBadge active\n"
                   "tap //btnDailyQuest\n"
                   "frames 40\n"
                   "expect //dailyQuest active\n"
                   "expect //quest_8/bar/txtProgress text \"60/60\"\n"
                   "expect //quest_8/btnClaim active\n"
                   "tap //quest_8/btnClaim\n"
                   "frames 20\n"
                   "expect //quest_8/bar/txtProgress text \"60 / 60\"\n"
                   "expect //quest_8/goCompleteMark active\n"
                   "expect //dailyQuest/Panel/progress/txtProgress text \"1/5\"\n"
                   "tap //btnTotalReward\n"
                   "frames 40\n"
                   "expect //itemCollection active\n"),
              0)
        << error;
    EXPECT_EQ(UserAPI::GetAssetData().Energy, energy + 40) << "the merge quest pays 40 energy";
    EXPECT_EQ(game::UIViews::Instance()->OpenScreenNames().back(), "itemCollection")
        << "the chest is shown, not paid";
    EXPECT_FALSE(UserAPI::GetQuestData().isTotalRewardReceive);

    Stop();
    Boot();
    ASSERT_TRUE(ReachBoard());
    EXPECT_EQ(Play("tap //btnDailyQuest\n"
                   "frames 40\n"
                   "expect //quest_8/goCompleteMark active\n"
                   "expect //quest_8/btnClaim inactive\n"
                   "expect //dailyQuest/Panel/progress/txtProgress text \"1/5\"\n"),
              0)
        << error;
    EXPECT_EQ(UserAPI::GetAssetData().Energy, energy + 40);
}

} // namespace
} // namespace orders_test
