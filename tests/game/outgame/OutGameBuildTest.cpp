// The shop floors over the save record: decorations bought with gold open the floor group by
// group and raise its level, managers are hired and complete rewards taken once however often
// they are asked for, and work items count their cycles on the wall clock and pay.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/ClockModule.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/tables/GameTables.h"
#include "game/outgame/OutGameBuilds.h"
#include "game/root/GameEntry.h"
#include "tests/game/TestWallet.h"
#include "tests/game/outgame/StreetFixture.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;
using game::OutGameBuild;
using game::OutGameBuilds;
using game::OutGameBuildWorkItem;
using game::UserAPI;

// One table row whose numbers the tests below count on. The gold work starts with a cycle of 3600
// seconds that gets 600 shorter per charge level and pays 20; the last number in a work row is the
// top level, 5 for gold and 3 for energy.
game::OutGameBuildProperty Floor(int32_t id) {
    game::OutGameBuildProperty row;
    row.id = id;
    row.characterId = 200 + id;
    row.managerCostDia = 40;
    row.abilityCost = 10;
    row.abilityAddCost = 5;
    row.GoldWork = {3600, 600, 20, 10, 30, 15, 5};
    row.EnergyWork = {1800, 300, 5, 2, 20, 10, 3};
    // Group 2 has one price for its three items; group 3 lists no prices and is free.
    row.decoItems1 = {1, 2};
    row.decoItemCosts1 = {10, 20};
    row.decoItemExps1 = {3, 6};
    row.decoItems2 = {3, 4, 5};
    row.decoItemCosts2 = {15};
    row.decoItems3 = {6};
    row.decoItems4 = {7};
    row.decoItemCosts4 = {5};
    row.completeRewards = {{game::ItemType::Dia, "", 30}, {game::ItemType::Gold, "", 7}};
    row.purchaseRewards = {{game::ItemType::Energy, "", 50}};
    return row;
}

// Members are initialised in the order they are declared: the engine comes first because the run
// and the clock are made from it. SetUp then loads the floors from the tables into the shared
// OutGameBuilds object.
class OutGameBuildTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::EngineOptions{.seed = 1}};
    game::GameRun& run_ = game::GameEntry::MakeRun(engine);
    // Time stands still unless a test calls Advance, so the remaining seconds of a cycle can be
    // checked exactly.
    engine::ManualClock& clock =
        engine.Module<engine::ClockModule>().UseManualClock(DateTime(2026, 3, 2, 15, 30, 0));
    game::UserController* wallet = [] {
        auto* w = game_test::MakeWallet({{1, 1000}, {2, 2000}});
        return w;
    }();
    game::GameTables tables = [] {
        game::GameTables t;
        t.buildData.properties = {Floor(1), Floor(2)};
        // Three rows here mean that a doubling ability can reach level 3 and no further, which the
        // saved-levels test relies on.
        t.doubleUpgradeData.properties = {{1, {1}}, {2, {2}}, {3, {3}}};
        return t;
    }();
    OutGameBuilds& builds = OutGameBuilds::Get();

    void SetUp() override { builds.Load(tables); }

    OutGameBuild& First() { return *builds.Builds().front(); }
    int64_t Gold() const { return UserAPI::GetAssetData().Gold; }
    int64_t Dia() const { return UserAPI::GetAssetData().Dia; }
    static void BuyAll(OutGameBuild& build) { street_test::BuyAll(build); }
};

TEST_F(OutGameBuildTest, AFreshSaveOpensTheFirstFloorWithItsDecorationsPriced) {
    ASSERT_EQ(builds.Builds().size(), 1u);
    auto& build = First();
    EXPECT_EQ(build.Level(), 1);
    ASSERT_TRUE(UserAPI::GetMetaData().BuildProcess.contains(1)) << "written when opened";
    struct Case {
        int32_t idx, group, cost, exp;
        bool available;
    };
    // The single price of group 2 applies to items 3, 4 and 5, a group without prices costs 0, and
    // missing experience counts as 0. Item 6 is free and still unavailable, because its group is
    // locked.
    const Case cases[] = {{1, 1, 10, 3, true},  {2, 1, 20, 6, true},  {3, 2, 15, 0, false},
                          {4, 2, 15, 0, false}, {5, 2, 15, 0, false}, {6, 3, 0, 0, false},
                          {7, 4, 5, 0, false}};
    ASSERT_EQ(build.DecoItems().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& item = *build.DecoItems()[i];
        const auto& c = cases[i];
        EXPECT_EQ(item.Idx, c.idx);
        EXPECT_EQ(item.Group, c.group) << c.idx;
        EXPECT_EQ(item.Cost, c.cost) << c.idx;
        EXPECT_EQ(item.Exp, c.exp) << c.idx;
        EXPECT_EQ(item.IsAvailable, c.available) << c.idx;
    }
    // Floor 1 gives its gold work an ability and its energy work none, and an item without an
    // ability already counts as being at its top level, so no upgrade is on offer for it.
    EXPECT_EQ(build.GoldItem().AbilityTypes, OutGameBuildWorkItem::kUpgradeSpawnItemValue);
    EXPECT_EQ(build.EnergyItem().AbilityTypes, OutGameBuildWorkItem::kNone);
    EXPECT_TRUE(build.EnergyItem().IsMaxAbilityLevel());
}

TEST_F(OutGameBuildTest, GoldBuysDecorationsGroupByGroupAndCompletedGroupsRaiseTheLevel) {
    auto& build = First();
    int groups = 0, full = 0, fullDeco = 0;
    build.OnGroupCompleted = [&] { ++groups; };
    // The comparison is made before the addition, so full rises by one only when the event passes
    // this very floor.
    build.OnFullCompleted = [&](OutGameBuild& b) { full += &b == &build; };
    build.OnFullDeco = [&] { ++fullDeco; };

    UserAPI::GetAssetData().Gold = 9;
    EXPECT_FALSE(build.GetDecoItem(1)->Purchase()) << "one gold short";
    EXPECT_EQ(Gold(), 9);
    UserAPI::GetAssetData().Gold = 100;
    // The balance of 100 would cover the price of 15, so the refusal can come only from the locked
    // group.
    EXPECT_FALSE(build.GetDecoItem(3)->Purchase()) << "group 2 is locked";
    EXPECT_TRUE(build.GetDecoItem(1)->Purchase());
    EXPECT_FALSE(build.GetDecoItem(1)->Purchase()) << "a double tap";
    EXPECT_EQ(Gold(), 90) << "charged once";
    EXPECT_EQ(build.Level(), 1);

    // Set to the exact price of item 2, so the balance must end at 0. This purchase also completes
    // group 1, which raises the level from 1 to 2 and unlocks the next three items.
    UserAPI::GetAssetData().Gold = 20;
    EXPECT_TRUE(build.GetDecoItem(2)->Purchase()) << "exactly the price";
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(build.Level(), 2);
    EXPECT_EQ(groups, 1);
    EXPECT_TRUE(build.GetDecoItem(3)->IsAvailable);
    // Two items of group 1 and three of group 2 are active; groups 3 and 4 are still locked.
    EXPECT_EQ(build.GetActiveDecoItems().size(), 5u);
    EXPECT_EQ(UserAPI::GetMetaData().LastLevel, 2);

    BuyAll(build);
    // Completing groups 1, 2 and 3 takes the level from 1 to 4. Group 4 has no level above it, so
    // it raises the two full-build events and leaves the level alone.
    EXPECT_EQ(build.Level(), 4) << "the last group leaves the top level";
    EXPECT_EQ(groups, 3) << "groups 1 to 3; the last raises the full-build events instead";
    EXPECT_EQ(full, 1);
    EXPECT_EQ(fullDeco, 1);
    EXPECT_TRUE(build.IsFullCompleted());
    // The result is 950: three items of group 2 at 15 each and item 7 at 5 are taken from 1000,
    // and item 6 costs nothing.
    EXPECT_EQ(Gold(), 1000 - 3 * 15 - 5);

    // A second run over the same save record sees the same floor.
    builds.Load(tables);
    // The floor is fetched again after the reload, so what is checked is the state rebuilt from
    // the save record and not the object that made the purchases.
    auto& again = First();
    EXPECT_EQ(again.Level(), 4);
    EXPECT_TRUE(again.IsFullCompleted());
    EXPECT_FALSE(again.GetDecoItem(7)->Purchase());
}

TEST_F(OutGameBuildTest, HiringAndTheCompleteRewardHappenOnceHoweverOftenTheyAreAsked) {
    UserAPI::GetAssetData().Dia = 100;
    EXPECT_FALSE(builds.HireManager(1)) << "not fully decorated";
    EXPECT_FALSE(builds.TakeCompleteReward(1));
    EXPECT_EQ(Dia(), 100);
    BuyAll(First());
    // Read after the decorations are paid for, so that the 7 gold of the complete reward is the
    // only difference left to check.
    int64_t gold = Gold();

    EXPECT_TRUE(builds.HireManager(1));
    EXPECT_FALSE(builds.HireManager(1)) << "a double tap";
    // One charge of 40 from 100. A second charge would leave 20.
    EXPECT_EQ(Dia(), 60);
    EXPECT_TRUE(First().Character().IsPurchased);
    EXPECT_TRUE(UserAPI::GetMetaData().PurchaseAssistant.at(1));
    // Read after hiring, which has already paid its 50 energy. The comparison at the reload below
    // would fail if a repeated hire paid it again.
    int64_t energy = UserAPI::GetAssetData().Energy;

    EXPECT_TRUE(builds.TakeCompleteReward(1));
    EXPECT_FALSE(builds.TakeCompleteReward(1)) << "a replayed event";
    // The 60 left after hiring plus 30 from the reward. A replayed reward would give 120.
    EXPECT_EQ(Dia(), 90);
    EXPECT_EQ(Gold(), gold + 7);
    ASSERT_EQ(builds.Builds().size(), 2u) << "the next floor, once";
    EXPECT_EQ(builds.Builds()[1]->ID(), 2);
    EXPECT_EQ(builds.AddNextBuild(), nullptr) << "the table has no third floor";

    // Over a reloaded record both stay done.
    builds.Load(tables);
    // Both refusals now have to come from the save record, since the floors were just loaded from
    // it.
    EXPECT_FALSE(builds.HireManager(1));
    EXPECT_FALSE(builds.TakeCompleteReward(1));
    EXPECT_EQ(builds.Builds().size(), 2u);
    EXPECT_EQ(Dia(), 90);
    EXPECT_EQ(UserAPI::GetAssetData().Energy, energy);

    // Short of diamonds: nothing is charged and the manager stays away.
    BuyAll(*builds.Find(2));
    // One short of the price of 40. The floor is fully decorated by now, so the balance is the
    // only ground left for refusing.
    UserAPI::GetAssetData().Dia = 39;
    EXPECT_FALSE(builds.HireManager(2));
    EXPECT_EQ(Dia(), 39);
    EXPECT_FALSE(builds.Find(2)->Character().IsPurchased);
}

TEST_F(OutGameBuildTest, WorkItemsPayOnceACycleFromTheirSavedStart) {
    auto& gold = First().GoldItem();
    EXPECT_FALSE(builds.CollectWork(1, OutGameBuildWorkItem::kWorkTypeGold)) << "no manager";
    BuyAll(First());
    UserAPI::GetAssetData().Dia = 40;
    ASSERT_TRUE(builds.HireManager(1));
    // Taken after hiring, so the later difference of 20 is the work's pay alone.
    int64_t before = Gold();

    EXPECT_TRUE(builds.CollectWork(1, OutGameBuildWorkItem::kWorkTypeGold))
        << "never collected: ready at once";
    EXPECT_FALSE(builds.CollectWork(1, OutGameBuildWorkItem::kWorkTypeGold)) << "a double tap";
    EXPECT_EQ(Gold(), before + 20);

    // Leaves two seconds of the 3600 second cycle that the first collect started. Update has to
    // run after each move of the clock, because the work item's fields are refreshed there.
    clock.Advance(TimeSpan::FromSeconds(3600 - 2));
    builds.Update();
    EXPECT_TRUE(gold.Working);
    EXPECT_FALSE(gold.Finish);
    EXPECT_NEAR(gold.RemainChargeSec, 2, 1e-6);
    // Half a second is left now. An item counts as finished once less than one second remains, not
    // only at zero.
    clock.Advance(TimeSpan::FromSeconds(1.5));
    builds.Update();
    EXPECT_TRUE(gold.Finish) << "less than a second left";

    // A raised charge level shortens the cycle; closed for a day, the cycle is over.
    EXPECT_TRUE(builds.CollectWork(1, OutGameBuildWorkItem::kWorkTypeGold));
    First().GoldItem().ChargeLevelUp();
    First().GoldItem().ChargeLevelUp();
    // Two level-ups from level 1 take 600 seconds off twice: 3600 - 1200 = 2400.
    EXPECT_EQ(First().GoldItem().ChargeSec(), 2400);
    // A day is far longer than the 2400 second cycle, and the floors are loaded after it, so the
    // finished cycle has to be worked out from the saved start and not from updates made
    // meanwhile.
    clock.Advance(TimeSpan(1, 0, 0, 0));
    builds.Load(tables);
    EXPECT_EQ(builds.Find(1)->GoldItem().ChargeLevel(), 3);
    EXPECT_TRUE(builds.CollectWork(1, OutGameBuildWorkItem::kWorkTypeGold));
    EXPECT_TRUE(builds.CollectWork(1, OutGameBuildWorkItem::kWorkTypeEnergy));
    // The balance of 100 plus 50 from hiring and 5 from one energy collect. The energy work had
    // not been collected before, so it was ready at once.
    EXPECT_EQ(UserAPI::GetAssetData().Energy, 100 + 50 + 5);
}

TEST_F(OutGameBuildTest, SavedLevelsOutsideTheTableAreKeptInsideIt) {
    struct Case {
        const char* what;
        const char* key;
        int32_t saved;
        int32_t loaded;
    };
    // In these keys the digit after "work_item/" is the work type: 0 for gold, 1 for energy. The
    // last number is the level expected after loading, 1 at the lowest and the row's or table's
    // top at the highest.
    const Case cases[] = {
        {"charge above the row's top", "build/1/work_item/0charge_level", 99, 5},
        {"reward above the row's top", "build/1/work_item/1reward_level", 7, 3},
        {"spawn-value ability above 10", "build/1/work_item/0ability_level", 50, 10},
        {"doubling above the table's rows", "build/2/work_item/0ability_level", 9, 3},
        {"a negative charge", "build/2/work_item/0charge_level", -4, 1},
    };
    auto& levels = UserAPI::GetUpgradeData().UpgradeLevel;
    // The levels go straight into the save record before Load, because that is where they are
    // brought into range; the level-up calls would hold to the cap themselves.
    for (const auto& c : cases) {
        levels.insert_or_assign(c.key, c.saved);
    }
    auto& process = UserAPI::GetMetaData().BuildProcess;
    // Floor 2 has to be in the record for Load to open it. Its level of 9 is beyond the top as
    // well and comes back as 4.
    process.insert_or_assign(2, game::MetaData::OutGameBuildData{9, {}});
    builds.Load(tables);
    ASSERT_EQ(builds.Builds().size(), 2u);
    auto* first = builds.Find(1);
    auto* second = builds.Find(2);
    // Listed in the same order as the cases, because the loop below pairs the two arrays by index.
    const int32_t loaded[] = {first->GoldItem().ChargeLevel(), first->EnergyItem().RewardLevel(),
                              first->GoldItem().AbilityLevel, second->GoldItem().AbilityLevel,
                              second->GoldItem().ChargeLevel()};
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(loaded[i], cases[i].loaded) << cases[i].what;
    }
    EXPECT_EQ(second->Level(), 4) << "a floor level above the top";
    // The rates are looked up by level, so a level left at 9 would find no row in the three-row
    // table. Level 3 does.
    EXPECT_NE(builds.Manager()->GetDoublingRatesProp(second->GoldItem().AbilityLevel), nullptr);
    second->GoldItem().AbilityLevelUp();
    EXPECT_EQ(second->GoldItem().AbilityLevel, 3) << "level-ups keep to the cap";
}

TEST_F(OutGameBuildTest, ASaveWithOnlyUnknownFloorsStillOpensTheFirstAndKeepsThem) {
    auto& process = UserAPI::GetMetaData().BuildProcess;
    process.clear();
    // The table knows floors 1 and 2 only. Loading must neither open floor 9 nor drop its record,
    // and it has to add floor 1 so that the player has somewhere to start.
    process.insert_or_assign(9, game::MetaData::OutGameBuildData{2, {}});
    builds.Load(tables);
    ASSERT_EQ(builds.Builds().size(), 1u);
    EXPECT_EQ(First().ID(), 1);
    EXPECT_TRUE(process.contains(9)) << "kept for a table that knows it again";
    EXPECT_TRUE(process.contains(1));
}

TEST_F(OutGameBuildTest, AnUnreadableStartTickMeansNoCycle) {
    // The whole text has to be a valid tick: "12x" is not read as 12, and "-5" is refused for
    // being negative although it is a number. Each comes back as 0, the value for no start.
    for (const char* text : {"soon", "12x", "-5", ""}) {
        engine::PlayerPrefs::SetString("build/1/work_item/0TICK", text);
        EXPECT_EQ(First().GoldItem().WorkingStartTick(), 0) << text;
    }
}

} // namespace
