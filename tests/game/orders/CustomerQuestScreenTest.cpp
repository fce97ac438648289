// A customer's quest in the running game: when it opens its screen introduces the character,
// the bar puts up the quest's cell, and a restart shows the cell again with the quest's items.

#include <gtest/gtest.h>

#include <string>

#include "engine/testing/ScriptRunner.h"
#include "game/data/UserAPI.h"
#include "game/orders/CustomerQuestManager.h"
#include "game/ui/UIViews.h"
#include "tests/game/root/StartupFixture.h"

namespace orders_test {
namespace {

using game::CustomerQuestManager;
using game::UserAPI;

// Plays one customer's quest through the running game with line scripts, from its opening to the
// state after a restart. Play lends the engine to a script runner and gives it back, leaving the
// runner's error text in a field for the failure message. Between the scripts the test talks to
// the quest manager directly to open the quest and hand in an item.
class CustomerQuestScreenTest : public shell_test::StartupTest {
protected:
    int Play(const std::string& lines) {
        // The fixture's driver is dropped while the runner drives the engine and made anew before
        // returning, since ReachBoard and later checks need it.
        driver.reset();
        engine::testing::ScriptRunner runner(*engine);
        int status = runner.RunText(lines, dir.path, "customer quest");
        error = runner.error();
        driver = std::make_unique<engine::testing::TestDriver>(*engine);
        return status;
    }
    std::string error;
};

TEST_F(CustomerQuestScreenTest, AnOpeningQuestIntroducesItsCharacterAndItsCellStaysOverARestart) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    auto* quests = CustomerQuestManager::Current();
    ASSERT_NE(quests, nullptr);
    // Opens the quest directly, so no orders have to be delivered first.
    quests->Ctr().AddQuest(CustomerQuestManager::kFirstCharacterId);
    ASSERT_EQ(Play("frames 60\n"
                   "expect //customerQuest active\n"
                   "expect //customerQuest/Panel/goStartPanel active\n"
                   "expect //customerQuest/Panel/goListPanel inactive\n"
                   "expect //customerQuest/Panel/txtTitle text \"Nell's Stamp Album\"\n"
                   "tap //customerQuest/Panel/goStartPanel/btnStart\n"
                   "frames 5\n"
                   "expect //customerQuest/Panel/goListPanel active\n"
                   "expect //step_1/bar/txtProgress text \"0/1\"\n"
                   "tap //customerQuest/Panel/btnClose\n"
                   "frames 40\n"
                   "expect //customerQuest_101 active\n"),
              0)
        << error;
    auto* quest = quests->GetQuestAtCharacter(CustomerQuestManager::kFirstCharacterId);
    game::BoardItemProperty stamp;
    stamp.group = quest->Prop.mergeItemGroup;
    ASSERT_TRUE(quests->AddQuestMergeItem(stamp));

    // The quests and quest pointers belong to the run that ends here and must not be used after
    // it; the checks below go through the screen and the saved data.
    Stop();
    Boot();
    ASSERT_TRUE(ReachBoard());
    EXPECT_EQ(Play("frames 60\n"
                   "expect //customerQuest inactive\n"
                   "expect //customerQuest_101/btnQuest/txtProgress text \"1 / 5\"\n"
                   "expect //customerQuest_101/btnQuest/goIndicator active\n"),
              0)
        << error;
    // The restart reads the quest's record back and adds no second one.
    EXPECT_EQ(UserAPI::GetQuestData().customerQuests.size(), 1u);
}

} // namespace
} // namespace orders_test
