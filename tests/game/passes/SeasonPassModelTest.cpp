// The season pass without a window: the points rule with its endless rewards, the level
// rewards paid once per side, the quests over their shared counters and periods, the tiers a
// purchase grants and the end of a pass, and the shipped tracks and quests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TempDir.h"
#include "engine/time/ClockModule.h"
#include "engine/time/DateTime.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/WalletLinks.h"
#include "game/data/tables/GameTables.h"
#include "game/orders/QuestManager.h"
#include "game/passes/SeasonPassBtn.h"
#include "game/passes/SeasonPassManager.h"
#include "game/passes/SeasonPassQuest.h"
#include "game/passes/SeasonPassTables.h"
#include "game/passes/SeasonPassTrack.h"
#include "game/passes/SeasonPasses.h"
#include "game/passes/UISeasonPassQuestCell.h"
#include "game/root/GameEntry.h"
#include "tests/game/TestWallet.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;
using game::GameActionType;
using game::ItemType;
using game::QuestType;
using game::SeasonPassManager;
using game::SeasonPassTrack;
using game::SeasonPassType;
using game::UserAPI;

// One theme serves the whole fixture. Its name "Christmas" is also the key under which the
// purchase flags are stored.
constexpr auto kTheme = SeasonPassType::Christmas;

// 30 levels: level 1 free, then 100 points each; every level pays 5 gems free and 10 premium.
game::SeasonPassSO Levels(int rows = 30) {
    // Level n needs (n - 1) * 100 points in total, as the first level costs nothing. The default
    // of 30 rows puts the top at 2900 points.
    game::SeasonPassSO table{.type = kTheme};
    for (int level = 1; level <= rows; ++level) {
        table.properties.push_back({.level = level,
                                    .passType = kTheme,
                                    .levelUpPoints = level == 1 ? 0 : 100,
                                    .basicRewardProperty = {1, ItemType::Dia, "", 5},
                                    .premiumRewardProperty = {{1, ItemType::Dia, "", 10}}});
    }
    return table;
}

// The board's event box, where board-item rewards land.
struct Box : game::IEventBox {
    // Each item is kept as "group_value", the same form as the entries of RewardValues(), so the
    // two can be compared as plain strings.
    std::vector<std::string> items;
    void AddEventItem(int32_t group, int32_t value) override {
        items.push_back(std::to_string(group) + "_" + std::to_string(value));
    }
    bool PopEventItem() override { return false; }
};

// Owns what the tracks work with: the manager that stores the pass, the quest manager behind the
// counters, and the box for board items. The tracks made by Track() only refer to the managers, so
// they must not outlive the fixture.
class SeasonPassModelTest : public ::testing::Test {
protected:
    engine::testing::TempDir dir;
    engine::Engine engine{engine::EngineOptions{
        .dataDir = dir.path, .assetsDir = engine::Engine::SourceAssetsDir(), .seed = 1}};
    game::GameRun& run_ = game::GameEntry::MakeRun(engine);
    // A Wednesday afternoon.
    engine::ManualClock& clock =
        engine.Module<engine::ClockModule>().UseManualClock(DateTime(2026, 12, 16, 15, 0, 0));

    void SetUp() override {
        UserAPI::LoadAllData();
        game_test::MakeWallet({{1, 10}, {2, 20}});
        quests = std::make_unique<game::QuestManager>(game::GameTables::Get().dailyQuestData);
        manager = std::make_unique<SeasonPassManager>();
        // The box is registered before any track exists, because endless rewards are paid into it.
        // The slot is declared after the box and so is destroyed first, which ends the
        // registration handle while the box still exists.
        boxSlot = game::WalletLinks::Get().SetEventBox(&box);
    }

    // Each call makes a new track over the same manager. Two tracks of one theme therefore share
    // their stored progress, which some tests use to imitate a restart.
    std::unique_ptr<SeasonPassTrack> Track(game::SeasonPassQuestSO questTable = {}) {
        return std::make_unique<SeasonPassTrack>(kTheme, Levels(), std::move(questTable), *manager,
                                                 quests.get());
    }
    static int64_t Dia() { return UserAPI::GetAssetData().Dia; }
    Box box;
    engine::Subscription boxSlot;

    std::unique_ptr<game::QuestManager> quests;
    std::unique_ptr<SeasonPassManager> manager;
};

TEST_F(SeasonPassModelTest, PointsClimbLevelsUpToTheTopAndPayAnEndlessItemPer3000) {
    auto track = Track();
    // Zero points are enough to reach level 1 because its target is 0. This call is also what
    // creates the stored record.
    track->UpdatePassData(0);
    EXPECT_EQ(track->CurrentPass()->currentLevel, 1) << "opening the pass starts it";
    EXPECT_TRUE(manager->HasRecord(kTheme)) << "and stores it";

    // From level 1, 250 points pay for two levels at 100 each and leave 50.
    track->UpdatePassData(250);
    EXPECT_EQ(track->CurrentPass()->currentLevel, 3);
    EXPECT_EQ(track->CurrentPass()->currentPoints, 50) << "the surplus stays";

    // The 4000 new points and the 50 left make 4050. Going from level 3 to 30 uses 2700 of them,
    // and the remaining 1350 are less than one endless reward of 3000.
    track->UpdatePassData(100 * 40);
    EXPECT_EQ(track->CurrentPass()->currentLevel, 30) << "never past the top level";
    EXPECT_EQ(track->CurrentPass()->currentPoints, 1350);
    EXPECT_TRUE(track->IsInfiniteMode());
    EXPECT_TRUE(box.items.empty());

    // Subtracting the 1350 already held brings the total to 7000, which is two rewards of 3000
    // with 1000 left. A single update can thus pay more than one reward.
    track->UpdatePassData(7000 - 1350);
    EXPECT_EQ(track->CurrentPass()->currentPoints, 1000);
    ASSERT_EQ(box.items.size(), 2u) << "two endless rewards for 6000 points";
    // The test checks that each item is one of the allowed values and not which one it is, so it
    // does not depend on how the track picks them.
    const auto& values = SeasonPassTrack::RewardValues();
    for (const auto& identity : box.items) {
        EXPECT_NE(std::find(values.begin(), values.end(), identity), values.end()) << identity;
    }

    // A second manager gets its state from the stored user data and not from the first manager's
    // members, so both values must have been written there.
    SeasonPassManager reloaded;
    EXPECT_EQ(reloaded.GetSeasonPass(kTheme)->currentLevel, 30) << "kept across a restart";
    EXPECT_EQ(reloaded.GetSeasonPass(kTheme)->currentPoints, 1000);
}

TEST_F(SeasonPassModelTest, EachLevelRewardIsPaidOncePerSideAndPremiumWaitsForATier) {
    using Claim = SeasonPassTrack::Claim;
    auto track = Track();
    track->UpdatePassData(0);
    track->UpdatePassData(100); // level 2
    // Taken after the level-ups, so that the differences below contain claimed rewards only.
    // Reaching a level pays nothing by itself.
    const int64_t start = Dia();

    EXPECT_EQ(track->GetFreeReward(1), Claim::Paid);
    EXPECT_EQ(track->GetFreeReward(1), Claim::Received) << "a second tap pays nothing";
    EXPECT_EQ(track->GetFreeReward(3), Claim::NotReached);
    // Level 1 is reached, so the missing tier is the only thing that can hold this reward back.
    EXPECT_EQ(track->GetPremiumReward(1), Claim::NoTier);
    EXPECT_EQ(Dia(), start + 5);

    // The tier bought after the levels were reached opens both of them.
    ASSERT_TRUE(track->GrantTier(SeasonPassManager::BasicSku(kTheme)));
    EXPECT_TRUE(track->CanGetPremium(1));
    EXPECT_TRUE(track->CanGetPremium(2));
    // Claims need not follow the order of levels. Taking level 2 first leaves level 1 open, and
    // the total rises from 5 to 15.
    EXPECT_EQ(track->GetPremiumReward(2), Claim::Paid);
    EXPECT_EQ(track->GetPremiumReward(3), Claim::NotReached);
    EXPECT_EQ(Dia(), start + 15);

    // A restart reads the claims back.
    auto again = std::make_unique<SeasonPassTrack>(kTheme, Levels(), game::SeasonPassQuestSO{},
                                                   *manager, quests.get());
    // The new track refuses both claims made through the old one, since claims are stored with the
    // pass. Level 1's premium reward was never taken, so it still pays 10 and brings the total to
    // 25.
    EXPECT_EQ(again->GetFreeReward(1), Claim::Received);
    EXPECT_EQ(again->GetPremiumReward(2), Claim::Received);
    EXPECT_EQ(again->GetPremiumReward(1), Claim::Paid);
    EXPECT_EQ(Dia(), start + 25);
    EXPECT_FALSE(again->IsRewardable() && !again->CanGetFree(2)) << "level 2's free one is left";
}

TEST_F(SeasonPassModelTest, TiersSetTheirFlagsAndPlusAddsPointsAndHalfAsMuchAgainPerQuest) {
    auto track = Track({{{.Id = 1,
                          .QuestType = QuestType::Daily,
                          .ActionType = GameActionType::MERGE,
                          .Goal = 1,
                          .RewardQty = 15}}});
    // The quest list is filled here, so this has to come before the first call of Quests().
    track->RebuildQuests();
    auto& quest = *track->Quests().front();
    EXPECT_EQ(track->QuestPoints(quest), 15);
    // A product of another theme is refused outright and must not set flags on this pass.
    EXPECT_FALSE(track->GrantTier("qz_season_pass_plus_halloween")) << "another theme's";

    // The upgrade product sets only the plus flag. Code that asks whether the premium side is open
    // therefore has to use IsAnyPurchased and not the basic flag.
    ASSERT_TRUE(track->GrantTier(SeasonPassManager::UpgradeSku(kTheme)));
    EXPECT_TRUE(track->IsPlusPurchased());
    EXPECT_FALSE(track->IsBasicPurchased());
    EXPECT_TRUE(track->IsAnyPurchased()) << "plus alone opens the premium side";
    // The pass had not been started, so the first level is free and 2000 points pay for 20 more at
    // 100 each, which gives level 21.
    EXPECT_EQ(track->CurrentPass()->currentLevel, 21) << "2000 points through the points rule";
    // Plus adds half of the 15 points, which is 7.5, and the fraction is dropped to give 22.
    EXPECT_EQ(track->QuestPoints(quest), 22);
    // Delivered again (by the store after a kill, or as the other plus product): the tier is
    // owned, its points came with it once.
    const auto points = track->CurrentPass()->currentPoints;
    // Both products lead to the same tier. GrantTier returns true for an owned tier, so the
    // delivery counts as handled, but the 2000 points are not added again.
    for (const auto& sku :
         {SeasonPassManager::PlusSku(kTheme), SeasonPassManager::UpgradeSku(kTheme)}) {
        ASSERT_TRUE(track->GrantTier(sku));
        EXPECT_EQ(track->CurrentPass()->currentLevel, 21) << sku;
        EXPECT_EQ(track->CurrentPass()->currentPoints, points) << sku;
    }

    // Sportsday's products are catalogued under "sports".
    EXPECT_EQ(SeasonPassManager::PlusSku(SeasonPassType::Sportsday), "qz_season_pass_plus_sports");
    // The product name uses the theme in lower case and without a separator between the words.
    EXPECT_EQ(SeasonPassManager::BasicSku(SeasonPassType::NewYear), "qz_season_pass_newyear");
}

TEST_F(SeasonPassModelTest, AnEndedPassKeepsItsTierEntriesFalseAndIsNeverWrittenBack) {
    auto track = Track();
    // A thousand points lead to level 11, far enough from 0 and 1 that old progress would be
    // noticed after the reset.
    track->UpdatePassData(1000);
    track->GrantTier(SeasonPassManager::BasicSku(kTheme));
    int resets = 0;
    // The subscription comes after the purchase and just before the reset, so the count covers the
    // reset alone.
    auto sub = game::GameEvents::OnSeasonPassReset().Subscribe([&] { ++resets; });
    ASSERT_TRUE(manager->GetLastSeasonPass().has_value());

    manager->ResetSeasonPass(kTheme);
    EXPECT_EQ(resets, 1);
    const auto& section = UserAPI::GetSeasonPass();
    // The entries stay in the map with the value false and are not erased. That holds for the plus
    // flag too, although plus was never bought here.
    ASSERT_TRUE(section.isBasicPurchased.contains("Christmas"));
    EXPECT_FALSE(section.isBasicPurchased.find("Christmas")->second);
    ASSERT_TRUE(section.isPlusPurchased.contains("Christmas"));
    EXPECT_FALSE(section.isPlusPurchased.find("Christmas")->second);
    EXPECT_FALSE(manager->GetLastSeasonPass().has_value());
    // GetSeasonPass still returns a record after the reset, one at level 0. Whether a pass is
    // under way has to be asked through GetLastSeasonPass, which is empty.
    EXPECT_EQ(manager->GetSeasonPass(kTheme)->currentLevel, 0);

    // Points after the end start a new pass; the old progress does not come back.
    track->UpdatePassData(50);
    // This is the same track object that held level 11 before the reset. If it wrote back its own
    // copy of the pass, the old level would return; instead the 50 points start at level 1.
    EXPECT_EQ(track->CurrentPass()->currentLevel, 1);
    EXPECT_EQ(track->CurrentPass()->currentPoints, 50);
}

TEST_F(SeasonPassModelTest, QuestsClaimOncePerPeriodAndInfiniteOnesCarryTheSurplus) {
    // The three quests use different actions, so each has its own counter and progress on one does
    // not move the others.
    auto track = Track({{
        {.Id = 1,
         .QuestType = QuestType::Daily,
         .ActionType = GameActionType::ORDER_COMPLETE,
         .Goal = 20,
         .RewardQty = 100},
        {.Id = 2,
         .QuestType = QuestType::Infinite,
         .ActionType = GameActionType::MERGE,
         .Goal = 10,
         .RewardQty = 30},
        {.Id = 3,
         .QuestType = QuestType::Weekly,
         .ActionType = GameActionType::USE_DIA,
         .Goal = 5,
         .RewardQty = 50},
    }});
    track->RebuildQuests();
    auto& daily = *track->Quests()[0];
    auto& endless = *track->Quests()[1];
    auto& weekly = *track->Quests()[2];
    int reached = 0;
    // The flag tells whether the goal was reached, and progress without reaching it is not
    // counted.
    auto sub = game::GameEvents::OnSeasonPassProgress().Subscribe(
        [&](bool r, game::SeasonPassQuest*) { reached += r ? 1 : 0; });

    quests->AddSeasonPassQuestProgress(GameActionType::ORDER_COMPLETE, 35);
    quests->AddSeasonPassQuestProgress(GameActionType::MERGE, 27);
    // The merge quest is announced once although 27 covers its goal of 10 twice. Points come only
    // from ClaimQuest.
    EXPECT_EQ(reached, 2) << "reaching a goal announces it and claims nothing";
    EXPECT_EQ(track->FinishedCount(), 1) << "infinite quests never count";
    EXPECT_EQ(track->ClaimQuest(daily), 100);
    EXPECT_EQ(track->ClaimQuest(daily), 0) << "once per period";
    EXPECT_TRUE(daily.IsComplete());
    // Claiming a daily quest marks it complete and leaves its counter alone, so the surplus over
    // 20 remains visible. An infinite quest instead subtracts its goal.
    EXPECT_EQ(daily.Value(), 35);

    // Each claim takes 10 from the counter: 27 becomes 17 and then 7. At 7 the goal is no longer
    // met, so the third claim returns 0.
    EXPECT_EQ(track->ClaimQuest(endless), 30);
    EXPECT_EQ(endless.Value(), 17);
    // The subtraction reaches the stored counter as well. Otherwise the next rebuild would bring
    // the spent progress back and let it be claimed again.
    EXPECT_EQ(UserAPI::GetSeasonPassQuest().questProgress.find(GameActionType::MERGE)->second, 17);
    EXPECT_EQ(track->ClaimQuest(endless), 30);
    EXPECT_EQ(endless.Value(), 7);
    EXPECT_EQ(track->ClaimQuest(endless), 0);

    // The weekly period started on Wednesday ends at the coming Sunday's midnight.
    EXPECT_EQ(weekly.RemainTime(), DateTime(2026, 12, 20, 0, 0, 0) - clock.Now());

    // A clock turned back resets nothing; the next midnight resets the daily quest.
    clock.Set(DateTime(2026, 12, 14, 9, 0, 0));
    track->RebuildQuests();
    // The quest is fetched from the track again, because the references taken above belong to the
    // list from before the rebuild.
    EXPECT_TRUE(track->Quests()[0]->IsComplete());
    // One second past the midnight after the quest began is enough. The daily reset follows the
    // calendar day and does not wait for 24 hours, as only about nine have passed since 15:00.
    clock.Set(DateTime(2026, 12, 17, 0, 0, 1));
    track->RebuildQuests();
    EXPECT_FALSE(track->Quests()[0]->IsComplete());
    EXPECT_EQ(track->Quests()[0]->Value(), 0);
    // The reset clears the shared counter in the user data too, and not just the value the quest
    // shows.
    EXPECT_EQ(
        UserAPI::GetSeasonPassQuest().questProgress.find(GameActionType::ORDER_COMPLETE)->second,
        0);
    clock.Set(DateTime(2026, 12, 17, 8, 0, 0));
    track->RebuildQuests();
    EXPECT_EQ(track->Quests()[0]->Value(), 0) << "one reset per period";
}

TEST_F(SeasonPassModelTest, TimeLeftReadsInDaysHoursOrMinutes) {
    struct Case {
        TimeSpan left;
        const char* button;
    };
    // The text shows the two largest units and drops the rest: 27 hours are 1 day and 3 hours, 125
    // minutes are 2 hours and 5 minutes, 249 seconds are 4 minutes and 9 seconds. Hours, minutes
    // and seconds are padded to two digits.
    const Case cases[] = {
        {TimeSpan::FromHours(27), "1d 03h"},
        {TimeSpan::FromMinutes(125), "02h 05m"},
        {TimeSpan::FromSeconds(249), "04m 09s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::SeasonPassBtn::FormatLeftTime(c.left), c.button);
    }
}

TEST(SeasonPassTablesTest, ShippedSeasonsHaveThirtyLevelsFromAFreeFirstAndNineDailyOrWeeklyQuests) {
    game::SeasonPassTables tables(engine::Engine::SourceAssetsDir() / "tables");
    // The season tables need only a directory, but GameTables and the item lookup are used through
    // a game run, so the engine and the run are made before them.
    engine::Engine engine{engine::EngineOptions{.assetsDir = engine::Engine::SourceAssetsDir()}};
    game::GameEntry::MakeRun(engine);
    game::GameTables::Get();
    EXPECT_EQ(tables.Themes().size(), 6u);
    // Every open season in the calendar has its pass.
    for (const auto& row : game::GameTables::Get().eventScheduleData.properties) {
        // Only calendar rows of type 1 need a level table. A season added to the calendar without
        // its file fails here, with its name in the message.
        if (row.type == 1) {
            EXPECT_NE(tables.Levels(row.passTypeKey), nullptr)
                << SeasonPassManager::Name(row.passTypeKey);
        }
    }
    for (const auto& theme : tables.Themes()) {
        SCOPED_TRACE(SeasonPassManager::Name(theme.type));
        // Stops the test on a wrong count, so that front() below is not called on an empty list.
        ASSERT_EQ(theme.PassCount(), 30);
        EXPECT_EQ(theme.properties.front().levelUpPoints, 0);
        // Rewards other than board items pass at once. A board item's value must first parse as an
        // identity and then be found, in that order, since the lookup dereferences the parsed
        // result.
        auto exists = [](const game::MissionCellProperty& reward) {
            return reward.itemType != ItemType::BoardItem ||
                   (game::GameResLoader::ParseIdentity(reward.itemValue) &&
                    game::GameResLoader::FindItem(
                        game::GameResLoader::ParseIdentity(reward.itemValue)->first,
                        game::GameResLoader::ParseIdentity(reward.itemValue)->second));
        };
        for (const auto& row : theme.properties) {
            EXPECT_TRUE(exists(row.basicRewardProperty)) << row.level;
            EXPECT_GT(row.basicRewardProperty.qty, 0);
            for (const auto& reward : row.premiumRewardProperty) {
                EXPECT_TRUE(exists(reward)) << row.level;
            }
        }
    }
    // The endless rewards are listed in code and not in a theme file, so they are checked against
    // the item data separately.
    for (const auto& value : SeasonPassTrack::RewardValues()) {
        auto id = game::GameResLoader::ParseIdentity(value);
        ASSERT_TRUE(id);
        EXPECT_NE(game::GameResLoader::FindItem(id->first, id->second), nullptr) << value;
    }
    // Infinite quests are left out, as they are in FinishedCount. The total must equal
    // kCountedQuests, so adding or removing a daily or weekly quest in the table means changing
    // that constant as well.
    int counted = 0;
    std::map<GameActionType, QuestType> periodOf;
    for (const auto& quest : tables.Quests().Properties) {
        counted += quest.QuestType != QuestType::Infinite ? 1 : 0;
        // One period per action: quests of an action share its counter and its resets.
        auto [it, fresh] = periodOf.emplace(quest.ActionType, quest.QuestType);
        // emplace keeps the first period seen for an action, so each later quest of the same
        // action is compared with it. With mixed periods, a daily reset would also wipe the
        // progress of a weekly quest.
        EXPECT_EQ(it->second, quest.QuestType) << quest.Id;
    }
    EXPECT_EQ(counted, SeasonPassTrack::kCountedQuests);
}

TEST(SeasonPassTablesTest, ABrokenThemeOrQuestRowIsLeftOut) {
    engine::testing::TempDir dir;
    // An output stream creates the file but not its directory, so the directory has to exist
    // first.
    std::filesystem::create_directories(dir.path / "seasonpass");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the tables are read.
    std::ofstream(dir.path / "seasonpass" / "Good.json")
        << R"({"type": 8004, "properties": [{"level": 1, "passType": 8004, "levelUpPoints": 0}]})";
    // The levels start at 2 here, and a theme whose levels do not begin at 1 is dropped as a
    // whole.
    std::ofstream(dir.path / "seasonpass" / "Gap.json")
        << R"({"type": 8001, "properties": [{"level": 2, "passType": 8001}]})";
    // A file that cannot be parsed costs only its own theme, and loading goes on with the others.
    std::ofstream(dir.path / "seasonpass" / "Text.json") << "not json";
    // Themes are dropped by file, but quests are dropped by row. Of these four rows one with Id 1
    // remains: a repeated Id is left out, and so is a goal of 0.
    std::ofstream(dir.path / "SeasonPassQuestData.json")
        << R"([{"Id": 1, "QuestType": 1, "ActionType": 1003, "Goal": 5, "RewardQty": 10},
              {"Id": 1, "QuestType": 1, "ActionType": 1008, "Goal": 5, "RewardQty": 10},
              {"Id": 2, "QuestType": 1, "ActionType": 1001, "Goal": 5, "RewardQty": 10},
              {"Id": 3, "QuestType": 2, "ActionType": 1005, "Goal": 0, "RewardQty": 10}])";
    game::SeasonPassTables tables(dir.path);
    ASSERT_EQ(tables.Themes().size(), 1u);
    EXPECT_EQ(tables.Themes().front().type, SeasonPassType::Christmas);
    ASSERT_EQ(tables.Quests().Properties.size(), 1u);
    EXPECT_EQ(tables.Quests().Properties.front().Id, 1);
}

} // namespace
