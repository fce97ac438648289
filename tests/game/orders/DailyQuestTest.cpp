// The daily quests: five a day from the table's daily rows, counted by action, each claimed
// once, the total reward once all are claimed, and one reset per day change, also while the
// game runs and across restarts.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TempDir.h"
#include "engine/time/ClockModule.h"
#include "engine/time/DateTime.h"
#include "engine/time/ManualClock.h"
#include "game/data/GameEvents.h"
#include "game/data/GameLog.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/WalletLinks.h"
#include "game/orders/QuestManager.h"
#include "game/root/GameEntry.h"
#include "tests/game/RecordingEventBox.h"
#include "tests/game/TestWallet.h"

namespace orders_test {
namespace {

using engine::DateTime;
using engine::TimeSpan;
using game::GameActionType;
using game::QuestManager;
using game::QuestType;
using game::UserAPI;

using EventBox = game_test::RecordingEventBox;

// Eight daily rows (the magic-pot and the daily-bonus quests among them) and a weekly row that
// is never offered.
game::DailyQuestData EightDailyRows() {
    game::DailyQuestData table;
    auto row = [&table](int32_t id, QuestType type, GameActionType action, int32_t goal,
                        game::ItemType reward, int32_t qty) {
        table.AddItem({id, type, action, goal, reward, qty, ""});
    };
    using game::ItemType;
    // The ids leave out 7 and 9, so an id cannot be used as a row's index. Each daily row has its
    // own action, which lets a test move one quest without touching another.
    row(1, QuestType::Daily, GameActionType::USE_DIA, 10, ItemType::Gold, 60);
    row(2, QuestType::Daily, GameActionType::USE_ENERGY, 100, ItemType::Dia, 5);
    row(3, QuestType::Daily, GameActionType::GET_STAR_POINT, 20, ItemType::Energy, 30);
    row(4, QuestType::Daily, GameActionType::ORDER_COMPLETE, 10, ItemType::Gold, 150);
    row(5, QuestType::Daily, GameActionType::Blast_BUBBLE_ITEM, 2, ItemType::Energy, 20);
    row(6, QuestType::Daily, GameActionType::USE_PORTAL, 1, ItemType::Dia, 10);
    row(8, QuestType::Daily, GameActionType::MERGE, 5, ItemType::Energy, 40);
    row(10, QuestType::Daily, GameActionType::GET_DAILY_BONUS, 1, ItemType::Energy, 20);
    // Shares its action with row 4, so a choice made by action alone, without the type, could
    // bring it in.
    row(11, QuestType::Weekly, GameActionType::ORDER_COMPLETE, 100, ItemType::Dia, 50);
    return table;
}

// Runs a QuestManager on a small table, with a clock set by hand and an event box that records
// what it is given. The engine can be stopped and started again on the same folder, which is how
// the tests see what is saved. The folder, table, box and time outlive a restart; the manager, its
// quests and the clock pointer do not, so references to them must be fetched again.
class DailyQuestTest : public ::testing::Test {
protected:
    engine::testing::TempDir dir;
    std::unique_ptr<engine::Engine> engine;
    // Can be replaced by a test, but only between Stop and Start, when no manager is using it.
    game::DailyQuestData table = EightDailyRows();
    EventBox box;
    engine::SubscriptionSet links;
    std::unique_ptr<QuestManager> quests;
    // Half past three in the afternoon leaves eight and a half hours to midnight.
    DateTime now{2026, 3, 2, 15, 30, 0};
    engine::ManualClock* clock = nullptr;

    DailyQuestTest() { Start(); }
    ~DailyQuestTest() override { Stop(); }

    // A run of the game on the test's data folder, at the test's time.
    void Start() {
        engine = std::make_unique<engine::Engine>(engine::EngineOptions{
            .dataDir = dir.path, .assetsDir = engine::Engine::SourceAssetsDir(), .seed = 1});
        game::GameEntry::MakeRun(*engine);
        // The clock is set before the data is loaded and the manager is made, so both see the
        // test's day and not the computer's.
        clock = &engine->Module<engine::ClockModule>().UseManualClock(now);
        UserAPI::LoadAllData();
        links += game::WalletLinks::Get().SetEventBox(&box);
        game_test::MakeWallet({{1, 10}, {2, 20}});
        // Made last: it takes the day's quests from the loaded data while it is being built, so
        // they can be read right after Start.
        quests = std::make_unique<QuestManager>(table);
    }
    // Takes things down in the reverse order of Start, so the manager is gone before the event box
    // is unlinked and the engine ends.
    void Stop() {
        quests.reset();
        links.Clear();
        engine.reset();
    }
    void Restart() {
        // Progress so far may exist only in memory, and the next run starts from what is in the
        // folder.
        UserAPI::SaveAllData(false);
        Stop();
        Start();
    }
    void MoveClock(TimeSpan span) {
        // The time is kept in the fixture as well as set on the clock, because a restart makes a
        // new clock that starts from now.
        now = now + span;
        clock->Set(now);
    }
    static int32_t Counter(GameActionType type) {
        const auto& progress = UserAPI::GetQuestData().dailyQuestProgress;
        // Looked up with find, since operator[] would add an entry to the saved data just by
        // asking. An action never counted reads as 0.
        auto it = progress.find(type);
        return it == progress.end() ? 0 : it->second;
    }
    std::vector<int32_t> TodayIds() const {
        std::vector<int32_t> ids;
        for (auto* quest : quests->DailyQuests()) {
            ids.push_back(quest->Prop().id);
        }
        return ids;
    }
    game::Quest& Today(GameActionType type) {
        for (auto* quest : quests->DailyQuests()) {
            if (quest->Prop().actionType == type) {
                return *quest;
            }
        }
        // The failure is recorded, and the first quest is returned only because a reference has to
        // refer to something; the day's list must not be empty.
        ADD_FAILURE() << "no quest today for action " << static_cast<int>(type);
        return *quests->DailyQuests().front();
    }
    // Today's quests, with the merge quest among them.
    void PutMergeQuestInToday() {
        // The day's draw is random and may lack the merge quest. Five known and distinct ids are
        // kept as they stand, so this list decides the day.
        UserAPI::GetQuestData().todayQuests = {8, 1, 2, 3, 4};
        quests->SetTodayQuests();
    }
};

TEST_F(DailyQuestTest, FiveDistinctDailyQuestsAreKeptForTheDayAndGatedQuestsWaitForTheirFeature) {
    auto ids = TodayIds();
    ASSERT_EQ(ids.size(), 5u);
    // A set drops repeats, so a size of five means that no quest was drawn twice.
    EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), 5u);
    for (int32_t id : ids) {
        EXPECT_NE(id, QuestManager::kPortalQuestId) << "the pot has not been used";
        EXPECT_NE(id, 10) << "the daily bonus track is not open";
        EXPECT_NE(id, 11) << "weekly rows are not daily quests";
    }
    // The saved list matches in order too, which the comparison after the restart relies on.
    EXPECT_EQ(UserAPI::GetQuestData().todayQuests, ids);

    Restart();
    EXPECT_EQ(TodayIds(), ids) << "the same five after a restart on the same day";

    // Once the pot has been used it can be picked; it then takes part in every draw.
    game::GameLog::UseContent("magic_portal");
    bool picked = false;
    // With the pot used, seven rows can be drawn and five are taken. If all are equally likely,
    // one draw misses a given row with chance 2/7, so forty misses in a row are practically
    // impossible.
    for (int draw = 0; draw < 40 && !picked; ++draw) {
        auto random = quests->SelectRandomQuests(QuestManager::QUEST_COUNT);
        picked =
            std::find(random.begin(), random.end(), QuestManager::kPortalQuestId) != random.end();
    }
    EXPECT_TRUE(picked);

    // The daily bonus quest joins the draws once its track is open.
    auto drawn = [&](int32_t id) {
        for (int draw = 0; draw < 40; ++draw) {
            auto random = quests->SelectRandomQuests(QuestManager::QUEST_COUNT);
            if (std::find(random.begin(), random.end(), id) != random.end()) {
                return true;
            }
        }
        return false;
    };
    // Forty draws without the row show that it is held back and not just unlucky.
    EXPECT_FALSE(drawn(10));
    UserAPI::GetContentsData().UnLockContents.insert_or_assign(game::UnLockContent::DailyBonus,
                                                               true);
    EXPECT_TRUE(drawn(10));
}

TEST_F(DailyQuestTest, SavedQuestListsThatCannotStandAreReplaced) {
    struct Case {
        const char* what;
        std::vector<int32_t> saved;
        std::vector<int32_t> kept; // ids that must still be there, in order at the front
    };
    const Case cases[] = {
        {"four ids are too few: five new ones", {1, 2, 3, 4}, {}},
        {"an unknown id is dropped and topped up", {1, 99, 2, 3, 4}, {1, 2, 3, 4}},
        {"a repeated id counts once", {1, 1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        UserAPI::GetQuestData().todayQuests = c.saved;
        quests->SetTodayQuests();
        auto ids = TodayIds();
        ASSERT_EQ(ids.size(), 5u) << c.what;
        EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), 5u) << c.what;
        // An empty kept list compares as equal, so the first case checks only for five distinct
        // ids. The other two need 1, 2, 3, 4 in front and leave the fifth id open.
        EXPECT_TRUE(std::equal(c.kept.begin(), c.kept.end(), ids.begin())) << c.what;
        // The repaired list is written back, so the next start does not find the bad one again.
        EXPECT_EQ(UserAPI::GetQuestData().todayQuests, ids) << c.what;
    }
}

TEST_F(DailyQuestTest, MergesCountTowardsTheQuestWhichPaysOnceOnClaim) {
    PutMergeQuestInToday();
    auto& merge = Today(GameActionType::MERGE);
    int possible = 0, claimed = 0;
    auto a = game::GameEvents::OnCompletePossibleDailyQuest().Subscribe([&] { ++possible; });
    auto b = game::GameEvents::OnCompleteDailyQuest().Subscribe([&] { ++claimed; });
    int64_t energy = UserAPI::GetAssetData().Energy;

    // The goal of row 8 is five, so four merges stop one short.
    for (int i = 0; i < 4; ++i) {
        quests->SetDailyQuestProgress(GameActionType::MERGE, 1);
    }
    EXPECT_EQ(merge.Value(), 4);
    EXPECT_FALSE(merge.IsCompletePossible());
    EXPECT_FALSE(quests->ReceiveReward(merge)) << "short of the goal";
    EXPECT_EQ(UserAPI::GetAssetData().Energy, energy);

    quests->SetDailyQuestProgress(GameActionType::MERGE, 1);
    EXPECT_TRUE(merge.IsCompletePossible());
    // Raised once, by the fifth merge; the four before it raised nothing.
    EXPECT_EQ(possible, 1);
    EXPECT_TRUE(quests->Ctr().HasCompletePossible());

    EXPECT_TRUE(quests->ReceiveReward(merge));
    EXPECT_EQ(UserAPI::GetAssetData().Energy, energy + 40);
    EXPECT_TRUE(merge.QuestComplete());
    EXPECT_EQ(claimed, 1);
    EXPECT_FALSE(quests->ReceiveReward(merge)) << "a second tap pays nothing";
    // The refused second claim leaves the energy at one payment of 40.
    EXPECT_EQ(UserAPI::GetAssetData().Energy, energy + 40);
    EXPECT_TRUE(game::GameLog::IsUsedContent("daily_quest_receive"));

    // The counter goes on, the claimed quest's value stays.
    quests->SetDailyQuestProgress(GameActionType::MERGE, 3);
    // 5 before the claim and 3 after it.
    EXPECT_EQ(Counter(GameActionType::MERGE), 8);
    EXPECT_EQ(merge.Value(), 5);
    EXPECT_EQ(quests->Ctr().CompleteQuestCount(), 1);

    Restart();
    EXPECT_TRUE(Today(GameActionType::MERGE).QuestComplete()) << "the claim is kept";
    // After a restart the value comes from the saved counter again, so it reads 8 and no longer
    // the 5 it was held at when claimed. The merge reference belongs to the ended run, hence the
    // new lookup.
    EXPECT_EQ(Today(GameActionType::MERGE).Value(), 8);
}

TEST_F(DailyQuestTest, TheTotalRewardNeedsEveryQuestOfTheDayAndPaysOnce) {
    EXPECT_FALSE(quests->Ctr().ReceiveTotalReward()) << "nothing claimed yet";
    auto today = quests->DailyQuests();
    for (size_t i = 0; i < today.size(); ++i) {
        auto* quest = today[i];
        // Adding the whole goal at once completes this quest alone, as no other daily row shares
        // its action.
        quests->SetDailyQuestProgress(quest->Prop().actionType, quest->Goal());
        ASSERT_TRUE(quests->ReceiveReward(*quest));
        // Left out for the last quest, since its claim is what makes the total reward possible;
        // after four of five it must still be refused.
        if (i + 1 < today.size()) {
            EXPECT_FALSE(quests->Ctr().IsReceivePossibleTotalReward());
        }
    }
    EXPECT_TRUE(quests->Ctr().IsReceivePossibleTotalReward());
    EXPECT_TRUE(quests->Ctr().ReceiveTotalReward());
    EXPECT_FALSE(quests->Ctr().ReceiveTotalReward()) << "once a day";
    // Exactly one entry: the calls refused before and after the payment put nothing in the box.
    EXPECT_EQ(box.added, (std::vector<std::pair<int32_t, int32_t>>{
                             {QuestManager::kTotalRewardGroup, QuestManager::kTotalRewardValue}}));
}

TEST_F(DailyQuestTest, TheDayEndsOnceWhileTheGameRunsAndARestartLaterThatDayKeepsProgress) {
    PutMergeQuestInToday();
    quests->SetDailyQuestProgress(GameActionType::MERGE, 5);
    ASSERT_TRUE(quests->ReceiveReward(Today(GameActionType::MERGE)));
    // Sets the flag directly, so the reset below has something to clear without all five quests
    // being claimed.
    quests->Ctr().SetReceiveTotalReward(true);
    auto before = TodayIds();

    quests->Ctr().UpdateEverySecond();
    EXPECT_EQ(TodayIds(), before) << "the same day: nothing resets";

    // Past midnight, the every-second check resets everything once and picks a new day.
    MoveClock(TimeSpan(0, 9, 0, 0));
    // Nine hours on from 15:30 is 00:30 the next day. Three checks follow on that same day, and
    // only the first may reset.
    int resets = 0;
    auto sub = game::GameEvents::OnUpdateQuest().Subscribe(
        [&resets](GameActionType t) { resets += t == GameActionType::COMPLETE_DAILY_QUEST; });
    quests->Ctr().UpdateEverySecond();
    quests->Ctr().UpdateEverySecond();
    quests->Ctr().CheckAndResetIfNewDay();
    EXPECT_EQ(resets, 1);
    auto& data = UserAPI::GetQuestData();
    EXPECT_FALSE(data.isTotalRewardReceive);
    EXPECT_TRUE(data.dailyReceive.empty());
    EXPECT_EQ(TodayIds().size(), 5u);
    // Goes over all the daily quests and not just today's five, because one left with old progress
    // could be picked on a later day.
    for (auto& quest : quests->AllDailyQuests()) {
        EXPECT_EQ(quest->Value(), 0) << quest->Prop().id;
        EXPECT_FALSE(quest->QuestComplete()) << quest->Prop().id;
    }

    // The new day's progress survives a restart later that day.
    PutMergeQuestInToday();
    quests->SetDailyQuestProgress(GameActionType::MERGE, 3);
    // From 00:30 to 02:30, so the restart falls on the same day and must not reset.
    MoveClock(TimeSpan(0, 2, 0, 0));
    Restart();
    EXPECT_EQ(Today(GameActionType::MERGE).Value(), 3);

    // A restart on a later day starts the day afresh.
    MoveClock(TimeSpan(1, 0, 0, 0));
    // No every-second check runs after this restart: starting on a later day has to clear the
    // counters by itself.
    Restart();
    EXPECT_EQ(Counter(GameActionType::MERGE), 0);
    for (auto* quest : quests->DailyQuests()) {
        EXPECT_EQ(quest->Value(), 0);
    }
}

TEST_F(DailyQuestTest, ASmallTableGivesFewerQuestsAndTheDaysClaimsQuestCountsTheOthers) {
    // The constructor has already started a run on the large table, so it has to end before the
    // table changes.
    Stop();
    table = {};
    table.AddItem({1, QuestType::Daily, GameActionType::MERGE, 2, game::ItemType::Gold, 10, ""});
    table.AddItem(
        {2, QuestType::Daily, GameActionType::ORDER_COMPLETE, 1, game::ItemType::Gold, 10, ""});
    table.AddItem({3, QuestType::Daily, GameActionType::COMPLETE_DAILY_QUEST, 99,
                   game::ItemType::Dia, 5, ""});
    Start();
    // Three rows give three quests; the list is not filled up to five with repeats.
    ASSERT_EQ(TodayIds().size(), 3u);
    auto& claims = Today(GameActionType::COMPLETE_DAILY_QUEST);
    // The 99 in the row is not used. The goal is the day's number of quests without this one, 3 -
    // 1 = 2, as it could never be met if it counted its own claim.
    EXPECT_EQ(claims.Goal(), 2) << "the day's other quests";

    quests->SetDailyQuestProgress(GameActionType::MERGE, 2);
    quests->SetDailyQuestProgress(GameActionType::ORDER_COMPLETE, 1);
    ASSERT_TRUE(quests->ReceiveReward(Today(GameActionType::MERGE)));
    // One claim of two. The claims are counted by ReceiveReward itself; the test never reports
    // progress for this action.
    EXPECT_FALSE(claims.IsCompletePossible());
    ASSERT_TRUE(quests->ReceiveReward(Today(GameActionType::ORDER_COMPLETE)));
    EXPECT_TRUE(claims.IsCompletePossible());
    // Its own claim is needed as well before the total reward can be paid.
    ASSERT_TRUE(quests->ReceiveReward(claims));
    EXPECT_TRUE(quests->Ctr().ReceiveTotalReward()) << "every quest of the day is claimed";
}

} // namespace
} // namespace orders_test
