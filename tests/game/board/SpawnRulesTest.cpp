// Which item a generator's tap throws: the level weights with luck, power mode, event spawns,
// fixed item lists, level gates on chains, the nudge toward the first open order, customer
// quests, and the rows that used to break the pick (every chain gated, a level without
// weights).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

#include "engine/core/Engine.h"
#include "game/board/BoardOriginItem.h"
#include "game/board/BoardSpawnRates.h"
#include "game/data/Order.h"
#include "game/data/tables/ItemData.h"
#include "game/outgame/OutGameBuildWorkItem.h"
#include "game/root/GameEntry.h"

namespace {

using game::BoardItemProperty;
using game::BoardOriginItem;
using game::SpawnPick;

// Tolerances below are sized for this many draws. A share of 0.60 has a standard deviation of
// about 0.0035 over 20,000 draws, so a margin of 0.02 is more than five of them. Fewer draws would
// need wider margins.
constexpr int kDraws = 20000;

// A level-rate generator of the main board: chains 1 and 2 at 60/40, open from level 1.
BoardItemProperty Generator(int32_t group = 200, int32_t value = 3) {
    BoardItemProperty row;
    row.mergeItemType = game::MergeItemType::Origin;
    row.group = group;
    // The generator's own level picks the weights of the levels it throws: value 3 reads {99, 1},
    // so 99% of its items are level 1.
    row.value = value;
    // These three lists match by index: the second entry is chain 2, with weight 40, open from
    // player level 1.
    row.spawnGroupIds = {1, 2};
    row.spawnGroupRates = {60, 40};
    row.spawnUserLvs = {1, 1};
    return row;
}

// How often each pick comes out of `kDraws` spawns, as a share of them.
std::map<std::pair<int32_t, int32_t>, double> Shares(BoardOriginItem& origin,
                                                     const BoardItemProperty& row, int32_t userLv,
                                                     bool power,
                                                     const game::SpawnSources& sources = {}) {
    // The fixed seed makes two calls with the same inputs return identical maps, which the tests
    // compare exactly. What was set on `origin` carries over between calls, since it comes in by
    // reference.
    std::mt19937_64 random(11);
    std::map<std::pair<int32_t, int32_t>, double> shares;
    for (int i = 0; i < kDraws; ++i) {
        auto pick = origin.Spawn(row, userLv, power, random, sources);
        // An ASSERT cannot be used in a function that returns a value. A missing pick therefore
        // fails here and is skipped, leaving the shares to sum to less than 1.
        EXPECT_TRUE(pick.has_value());
        if (pick) {
            shares[{pick->group, pick->value}] += 1.0 / kDraws;
        }
    }
    return shares;
}

// Adds one level up over all chains. A level that never came out gives exactly 0, so tests may
// compare that case without a tolerance.
double ValueShare(const std::map<std::pair<int32_t, int32_t>, double>& shares, int32_t value) {
    double sum = 0;
    for (const auto& [key, share] : shares) {
        sum += key.second == value ? share : 0;
    }
    return sum;
}

// Adds one chain up over all its levels, which separates the choice of chain from the choice of
// level.
double GroupShare(const std::map<std::pair<int32_t, int32_t>, double>& shares, int32_t group) {
    double sum = 0;
    for (const auto& [key, share] : shares) {
        sum += key.first == group ? share : 0;
    }
    return sum;
}

TEST(SpawnRatesTest, LevelWeightsShiftWithLuckAndLeaveTheTableAlone) {
    struct Case {
        int32_t level, luck;
        std::vector<float> rates;
    };
    // Luck moves a tenth of its value from the first weight to the last, so the sum stays 100: at
    // level 3, luck 5 turns {99, 1} into {98.5, 1.5}. Levels 2 and 9 have no weights and give an
    // empty list.
    const Case cases[] = {
        {3, 0, {99, 1}},
        {3, 5, {98.5f, 1.5f}},
        {4, 5, {94.5f, 4, 1.5f}},
        {5, 10, {84, 9, 5, 2}},
        {7, 10, {69, 7, 10, 7, 5, 2}},
        {8, 10, {60, 4, 14, 10, 6, 4, 2}},
        {2, 0, {}},
        {9, 0, {}},
    };
    // One object serves all the cases, so a lucky read that wrote into the table would show up in
    // a later one.
    game::BoardSpawnRates rates;
    for (const auto& c : cases) {
        rates.SetLevel(c.level);
        rates.SetLuckyLevel(c.luck);
        auto got = rates.GetRates();
        // Stops the test on a size mismatch, because the loop below indexes the expected weights
        // by the actual size.
        ASSERT_EQ(got.size(), c.rates.size()) << "level " << c.level;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], c.rates[i], 1e-4) << "level " << c.level << " entry " << i;
        }
    }
    // A lucky read never changes what an unlucky one sees.
    rates.SetLevel(3);
    rates.SetLuckyLevel(0);
    EXPECT_NEAR(rates.GetRates()[0], 99, 1e-4);

    // Magic items and reward boxes have weights of their own: level 2 has none for ordinary
    // generators but has them for both of these.
    rates.SetLevel(2);
    EXPECT_NEAR(rates.GetMagicItemRates()[1], 78.5f, 1e-4);
    EXPECT_NEAR(rates.GetRewardBoxRates()[1], 70, 1e-4);
    rates.SetLevel(4);
    EXPECT_TRUE(rates.GetMagicItemRates().empty());
}

TEST(SpawnRulesTest, LevelsFollowTheWeightsWithLuckAndPowerMode) {
    BoardOriginItem origin(200);
    auto plain = Shares(origin, Generator(), 1, false);
    EXPECT_NEAR(ValueShare(plain, 1), 0.99, 0.004);
    EXPECT_NEAR(ValueShare(plain, 2), 0.01, 0.004);
    EXPECT_NEAR(GroupShare(plain, 1), 0.60, 0.02);

    // A floor's gold work item, read from an empty save record, lending its spawn-value ability.
    game::OutGameBuildProperty floor;
    floor.GoldWork.maxLevel = 1;
    // The engine and its run end when the lambda returns, so the item has to work without them
    // afterwards. `floor` is declared outside and outlives the item.
    auto luck = [&floor] {
        engine::Engine engine{engine::EngineOptions{.seed = 1}};
        game::GameEntry::MakeRun(engine);
        return game::OutGameBuildWorkItem(1, game::OutGameBuildWorkItem::kWorkTypeGold,
                                          game::OutGameBuildWorkItem::kUpgradeSpawnItemValue,
                                          floor.GoldWork, floor, 0);
    }();
    // An ability level of 50 is worth 5 points of weight: {99, 1} becomes {94, 6}, hence the 0.06
    // below.
    luck.AbilityLevel = 50;
    origin.SetAbilityWorkItem(&luck);
    auto lucky = Shares(origin, Generator(), 1, false);
    EXPECT_NEAR(ValueShare(lucky, 2), 0.06, 0.006);
    // The same seed repeats the same picks: nothing drifts between spawns.
    EXPECT_EQ(lucky, Shares(origin, Generator(), 1, false));

    // Power mode lifts a main-board generator's level by one, not an event generator's.
    BoardOriginItem fresh(200);
    // A new generator is used because `origin` still carries the luck item, which would blur the
    // expected 0.99.
    auto powered = Shares(fresh, Generator(), 1, true);
    EXPECT_NEAR(ValueShare(powered, 2), 0.99, 0.004);
    EXPECT_EQ(ValueShare(powered, 1), 0);
    BoardOriginItem event(9000);
    auto eventPowered = Shares(event, Generator(9000), 1, true);
    EXPECT_NEAR(ValueShare(eventPowered, 1), 0.99, 0.004);
}

TEST(SpawnRulesTest, EventSpawnsTakeTheirChanceOnceEach) {
    BoardOriginItem origin(200);
    origin.AddEventSpawn(1, 9101, 20);
    origin.AddEventSpawn(2, 9102, 10);
    origin.AddEventSpawn(1, 9105, 50); // the same event again: ignored
    ASSERT_EQ(origin.GetEventSpawns().size(), 2u);

    // The event chances are percentages taken first: 20 and 10 leave 70 for the ordinary chains,
    // which share it 60/40.
    auto shares = Shares(origin, Generator(), 1, true);
    EXPECT_NEAR(GroupShare(shares, 9101), 0.20, 0.015);
    EXPECT_NEAR(GroupShare(shares, 9102), 0.10, 0.015);
    EXPECT_NEAR(GroupShare(shares, 1) + GroupShare(shares, 2), 0.70, 0.015);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_NEAR((shares[{9101, 2}]), GroupShare(shares, 9101), 1e-9) << "power mode gives 2";

    // Rates of 100 or more never fall through, and every listed spawn keeps its share.
    BoardOriginItem full(200);
    // Together the rates make 150, so they act as weights: 9102 gets 60/150 = 0.40 and 9101 the
    // other 0.60.
    full.AddEventSpawn(1, 9101, 90);
    full.AddEventSpawn(2, 9102, 60);
    auto over = Shares(full, Generator(), 1, false);
    EXPECT_EQ(GroupShare(over, 1) + GroupShare(over, 2), 0);
    EXPECT_NEAR(GroupShare(over, 9102), 0.40, 0.015);
}

TEST(SpawnRulesTest, FixedListsIgnorePowerModeAndTimedBoxesUseTheirOwnWeights) {
    auto row = Generator(9001, 4);
    // Each entry reads as chain and level joined by an underscore, and is weighted by the rate at
    // the same index.
    row.spawnItems = {"9102_1", "9102_2", "9102_3"};
    row.spawnValueRates = {70, 25, 5};
    row.destroy = true;
    BoardOriginItem origin(9001);
    // Power mode is on here: if it applied to lists, 9102_1 would come out as level 2 and its 0.70
    // would vanish.
    auto shares = Shares(origin, row, 1, true);
    EXPECT_NEAR((shares[{9102, 1}]), 0.70, 0.015);
    EXPECT_NEAR((shares[{9102, 3}]), 0.05, 0.01);

    // A timed box without a list weighs its levels by its own row.
    auto timed = Generator(200, 9);
    timed.unlockDuration = 5;
    // Level 9 has no weights in the level table, so the constant level 2 can only come from this
    // row.
    timed.spawnValueRates = {0, 100};
    BoardOriginItem box(200);
    EXPECT_NEAR(ValueShare(Shares(box, timed, 1, false), 2), 1, 1e-9);
}

TEST(SpawnRulesTest, LevelGatesKeepChainsAwayAndBrokenRowsStillSpawn) {
    auto row = Generator(800, 3);
    // The gate includes its own level: at player level 5 chain 2 drops out and chain 1 takes every
    // draw, at 6 it has its 40% back.
    row.spawnUserLvs = {1, 6};
    BoardOriginItem origin(800);
    EXPECT_EQ(GroupShare(Shares(origin, row, 5, false), 2), 0);
    EXPECT_NEAR(GroupShare(Shares(origin, row, 6, false), 2), 0.40, 0.02);

    struct Broken {
        const char* name;
        std::function<void(BoardItemProperty&)> change;
        std::optional<SpawnPick> expected;
    };
    const Broken cases[] = {
        {"every chain above the player: the first to open",
         [](BoardItemProperty& r) {
             // The player is level 2, so both chains are shut. Chain 2 opens sooner, at 7 against
             // 9, and wins even though its rate is 0.
             r.spawnUserLvs = {9, 7};
         },
         SpawnPick{2, 1}},
        {"a level without weights: level 1", [](BoardItemProperty& r) { r.value = 12; },
         SpawnPick{1, 1}},
        {"both at once",
         [](BoardItemProperty& r) {
             r.value = 1;
             // Chains that open at the same level tie, and the first one listed is taken.
             r.spawnUserLvs = {4, 4};
         },
         SpawnPick{1, 1}},
        {"no chains at all: nothing", [](BoardItemProperty& r) { r.spawnGroupIds.clear(); },
         std::nullopt},
        {"a list entry that is no item: nothing",
         [](BoardItemProperty& r) {
             // Without an underscore and a level the entry names no item. As the only entry, with
             // weight 100, it is sure to be the one chosen.
             r.spawnItems = {"9102"};
             r.spawnValueRates = {100};
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        // Every case changes its own copy of the row, so no breakage leaks into the next one.
        auto broken = Generator(800, 3);
        // With weights of 100 and 0 an open row always yields chain 1, so a single draw is enough
        // to check the chain.
        broken.spawnGroupRates = {100, 0};
        c.change(broken);
        BoardOriginItem o(800);
        std::mt19937_64 random(3);
        EXPECT_EQ(o.Spawn(broken, 2, false, random), c.expected) << c.name;
    }
}

TEST(SpawnRulesTest, YoungPlayersGetTheFirstOpenOrdersChainTwiceAsOften) {
    game::Order order;
    // The last field marks an entry as done. Chain 1 is done, so chain 2 is the one the order
    // still wants.
    order.Items = {{2, 3, false}, {1, 2, true}};
    game::SpawnSources sources;
    // The order is captured by reference, so marking an entry done further down reaches the next
    // draws without rebuilding the sources.
    sources.firstOpenOrder = [&order]() -> const game::Order* { return &order; };
    EXPECT_EQ(BoardOriginItem::GetAddSpawnGroupID(order), 2);

    auto row = Generator();
    // The wanted chain's weight counts twice: 50 and 100 give chain 2 a share of 100/150 = 2/3.
    // This holds up to player level 6 and stops at 7.
    row.spawnGroupRates = {50, 50};
    BoardOriginItem origin(200);
    EXPECT_NEAR(GroupShare(Shares(origin, row, 6, false, sources), 2), 2.0 / 3, 0.02);
    EXPECT_NEAR(GroupShare(Shares(origin, row, 7, false, sources), 2), 0.5, 0.02);

    // With no entry left open the chain is 0, meaning none, and the split returns to 50/50.
    order.Items[0].Success = true;
    EXPECT_EQ(BoardOriginItem::GetAddSpawnGroupID(order), 0);
    EXPECT_NEAR(GroupShare(Shares(origin, row, 6, false, sources), 2), 0.5, 0.02);
}

TEST(SpawnRulesTest, CustomerQuestsComeFirstButNotFromEventOrSpentGenerators) {
    game::SpawnSources sources;
    // This source always offers a quest, so a pick from another chain proves that the generator
    // did not use it.
    sources.customQuestGroup = [] { return std::optional<int32_t>(6666); };
    std::mt19937_64 random(5);
    BoardOriginItem origin(200);
    // Power mode lifts quest items too, from level 1 to level 2.
    EXPECT_EQ(origin.Spawn(Generator(), 1, true, random, sources), (SpawnPick{6666, 2}));
    EXPECT_EQ(origin.Spawn(Generator(), 1, false, random, sources), (SpawnPick{6666, 1}));

    auto spent = Generator();
    spent.destroy = true;
    EXPECT_NE(origin.Spawn(spent, 1, false, random, sources)->group, 6666);
    BoardOriginItem event(9000);
    EXPECT_NE(event.Spawn(Generator(9000), 1, false, random, sources)->group, 6666);
}

} // namespace
