// The order engine over a small item table of its own: which orders it makes, which it keeps,
// how deliveries replace them and what survives a restart.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/TempDir.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/orders/OrderManager.h"
#include "game/orders/QuestManager.h"
#include "game/root/GameEntry.h"
#include "tests/game/orders/OrderFixture.h"

namespace orders_test {
namespace {

using game::MergeItemProperty;
using game::Order;
using game::OrderProperty;
using game::ShopType;

// Drives the order engine through its manager and checks the results both in what calls return and
// in the save data held by UserAPI, which the helpers expose by reference. The manager is built at
// the first call of Mgr(), so a test can put rows and saved orders in place before the engine sees
// them. Resetting mgr and calling Mgr() again acts as a restart: the manager is new while the save
// data stays. A subscription counts order starts by id during the whole test, which lets later
// checks catch an order that starts twice or not at all.
struct OrderEngineTest : ::testing::Test {
    // The fixed seed makes the random picks repeatable. Members are destroyed in reverse order, so
    // the engine, declared first, outlives the manager and the tables handed to it.
    engine::Engine engine{engine::EngineOptions{.seed = 7}};
    game::GameRun& run_ = game::GameEntry::MakeRun(engine);
    FakeItems items;
    game::OrderOriginData origins;
    game::OrderEventData events;
    game::DailyQuestData questTable;
    std::unique_ptr<game::QuestManager> quests;
    std::unique_ptr<game::OrderManager> mgr;
    std::map<std::string, int> starts;
    // Declared after starts, so it is destroyed before the map its handler writes to.
    engine::Subscription startSub;

    OrderEngineTest() {
        game::UserAPI::LoadAllData();
        // This only fills the table. A group hands out orders once a test registers it with
        // AddOrderOrigin.
        for (int32_t g : {200, 700, 800, 900}) {
            origins.AddItem(OriginRow(g));
        }
        startSub = game::GameEvents::OnOrderStart().Subscribe(
            [this](const Order& o) { ++starts[Id(o.Prop)]; });
    }
    // Pointers and references taken from the manager, such as those from GetOrderOrigin or Ctr(),
    // are dead after mgr.reset(), so a test must fetch them again. The quest manager is linked
    // before the first caller gets the manager, because deliveries are expected to move quest
    // progress.
    game::OrderManager& Mgr() {
        if (!mgr) {
            mgr = std::make_unique<game::OrderManager>(origins, events, items);
            quests = std::make_unique<game::QuestManager>(questTable);
            mgr->SetQuestManager(quests.get());
        }
        return *mgr;
    }
    game::OrderController& Ctr() { return Mgr().Ctr(); }
    // This is the live list in the save data, not a copy. Orders pushed here by hand bypass the
    // engine, so no start event is raised for them and starts does not count them.
    std::vector<Order>& Active() { return game::UserAPI::GetOrderData().activeOrders; }
    std::vector<Order>& Pending() { return game::UserAPI::GetOrderData().pendingOrders; }
};

TEST_F(OrderEngineTest, OriginsRegisterOnceAndEventsFireOnceWhenEveryOriginIsFarEnough) {
    origins.AddItem(OriginRow(1));
    origins.AddItem(OriginRow(2));
    events.AddItem({.triggerTotalOrderNum = 3, .triggerOrderNum = 2, .originGroups = {1, 2}});
    std::vector<int32_t> announced;
    auto sub = game::GameEvents::OnAddedOrderOrigin().Subscribe(
        [&announced](int32_t group) { announced.push_back(group); });

    Mgr().AddOrderOrigin(1, true);
    Mgr().AddOrderOrigin(1, true);  // already registered
    Mgr().AddOrderOrigin(7, true);  // no rows
    Mgr().AddOrderOrigin(2, false); // quietly
    // Four calls give one announcement: the repeat, the group without rows and the quiet
    // registration add nothing. Group 2 is still registered, so the flag governs the announcement
    // alone.
    EXPECT_EQ(announced, std::vector<int32_t>{1});
    ASSERT_NE(Mgr().GetOrderOrigin(2), nullptr);
    EXPECT_EQ(Mgr().GetOrderOrigin(7), nullptr);
    EXPECT_EQ(Ctr().GetTotalOrderNum(7), 0);

    struct Case {
        int32_t nums1, nums2, total;
        bool fires;
    };
    // The event needs a total of at least 3 and at least 2 orders from both origins. 2/1 fails on
    // the second origin, 5/5 at 2 fails on the total, and 2/2 at 10 passes, so the total is a
    // threshold and not an exact match. The last row must leave origin 1 at 2, since the checks
    // after the loop read that number.
    const Case cases[] = {{2, 2, 3, true}, {2, 1, 3, false}, {5, 5, 2, false}, {2, 2, 10, true}};
    for (const auto& c : cases) {
        Mgr().GetOrderOrigin(1)->SetLatestOrderNum(c.nums1);
        Mgr().GetOrderOrigin(2)->SetLatestOrderNum(c.nums2);
        EXPECT_EQ(Mgr().GetOrderEventAtTotalOrderNum(c.total) != nullptr, c.fires)
            << c.nums1 << "/" << c.nums2 << " at " << c.total;
    }
    EXPECT_EQ(Ctr().GetTotalOrderNum(1), 2);
    EXPECT_EQ(game::UserAPI::GetOrderData().lastOrderNum.at("order/origin_1/latest_idx"), 2);
    // The created flag lives in the save data under a key made of the event's two trigger numbers,
    // here 3 and 2, so a fired event stays fired after a restart.
    Mgr().GetOrderEventAtTotalOrderNum(3)->SetCreated(true);
    EXPECT_EQ(Mgr().GetOrderEventAtTotalOrderNum(3), nullptr) << "an event fires once";
    EXPECT_TRUE(game::UserAPI::GetOrderData().orderEvents.at("3_2/created"));
}

TEST_F(OrderEngineTest, AnOriginNumbersItsOrdersAndAsksOnlyWhatItsChainsReach) {
    Mgr().AddOrderOrigin(200, false);
    Mgr().AddOrderOrigin(700, false);
    auto* cafe = Mgr().GetOrderOrigin(200);
    // The café's first two customers ask for one coffee of level 2, then of level 3.
    EXPECT_EQ(cafe->CreateOrder(-1).Prop.MergeItems,
              (std::vector{MergeItemProperty(ShopType::Origin, 1, 2)}));
    EXPECT_EQ(cafe->CreateOrder(-1).Prop.MergeItems,
              (std::vector{MergeItemProperty(ShopType::Origin, 1, 3)}));
    // The picks are random, so the rules are checked over 200 orders from both origins and not on
    // a single draw.
    for (int i = 0; i < 200; ++i) {
        for (auto* origin : {cafe, Mgr().GetOrderOrigin(700)}) {
            Order order = origin->CreateOrder(-1);
            const auto& p = order.Prop;
            ASSERT_GE(p.MergeItems.size(), 1u);
            ASSERT_LE(p.MergeItems.size(), 2u);
            // A set drops duplicates, so its size equals the number of items only when no level
            // occurs twice.
            std::set<int32_t> levels;
            for (const auto& m : p.MergeItems) {
                EXPECT_TRUE(origin->Group == 200 ? (m.group == 1 || m.group == 2) : m.group == 3);
                EXPECT_GE(m.value, 2);
                EXPECT_LE(m.value, 5);
                // The shop type is a property of the chain, read from its last item.
                EXPECT_EQ(m.Type, items.GetItemProps(m.group).back()->shopType);
                levels.insert(m.value);
            }
            EXPECT_EQ(levels.size(), p.MergeItems.size()) << "levels differ within an order";
            // The gold depends on the number of items asked for: 10 for one, 25 for two.
            int32_t gold = p.MergeItems.size() == 1 ? 10 : 25;
            EXPECT_EQ(p.RewardItems, (std::vector<OrderProperty::OrderRewardItem>{
                                         {0, 0, game::ItemType::Gold, gold}}));
            EXPECT_TRUE(p.characterId == 101 || p.characterId == 102);
            EXPECT_EQ(order.Items.size(), p.MergeItems.size());
        }
    }
    // 2 orders before the loop plus 200 inside it. The orders of origin 700 do not count here,
    // because numbering is kept per origin.
    EXPECT_EQ(cafe->OrderNums(), 202) << "every order consumes its number";
}

TEST_F(OrderEngineTest, TheEnergyBoxComesByRateOrOnEveryTenthOrder) {
    struct Case {
        int32_t rate;
        std::set<int32_t> withEnergy; // among orders 1 to 30
    };
    // Rates 0 and -5 both fall back to every tenth order, while -1 turns the box off altogether.
    // The set for rate 100 is empty because the check below expects a box on every order at that
    // rate.
    const Case cases[] = {{0, {10, 20, 30}}, {-5, {10, 20, 30}}, {-1, {}}, {100, {}}};
    for (const auto& c : cases) {
        auto row = OriginRow(700);
        row.energySpawnRate = c.rate;
        row.energySpawnValue = 2;
        origins.properties = {row};
        mgr.reset();
        // The counters are saved data and outlive the manager. Without this, the second case would
        // carry on from order 31 and num would no longer be the order's number.
        game::UserAPI::GetOrderData().lastOrderNum.clear();
        Mgr().AddOrderOrigin(700, false);
        for (int32_t num = 1; num <= 30; ++num) {
            auto rewards = Mgr().GetOrderOrigin(700)->CreateOrder(-1).Prop.RewardItems;
            // Gold is present in every order, so a second reward means the box came, and it stands
            // at index 1.
            bool energy = rewards.size() == 2;
            bool expected = c.rate == 100 || c.withEnergy.contains(num);
            EXPECT_EQ(energy, expected) << "rate " << c.rate << " order " << num;
            if (energy) {
                EXPECT_EQ(rewards[1].Group, 400);
                EXPECT_EQ(rewards[1].Value, 2);
                EXPECT_EQ(rewards[1].RewardType, game::ItemType::BoardItem);
            }
        }
    }
}

TEST_F(OrderEngineTest, OrdersOverTheirChainsCapsOrWithoutNamesAreInvalid) {
    // Chain 1, level 4 has no name, which is what the two "name missing" cases ask for.
    items.unnamed.insert("1_4");
    struct Case {
        const char* what;
        std::vector<MergeItemProperty> merge;
        bool otherCOrderOpen;
        bool valid;
    };
    // The caps are 12 for A, 10 for B and 6 for C, each tried at the cap and one above it. The two
    // cases "behind a C" put the bad item second, so a check that stopped at the first item, or at
    // the C rule, would let them through.
    const Case cases[] = {
        {"A at 12", {{ShopType::A, 1, 10}, {ShopType::A, 2, 12}}, false, true},
        {"A at 13", {{ShopType::A, 1, 13}}, false, false},
        {"B at 10", {{ShopType::B, 2, 10}}, false, true},
        {"B at 11", {{ShopType::B, 2, 11}}, false, false},
        {"C at 6 alone", {{ShopType::C, 3, 6}}, false, true},
        {"C at 6 beside another C order", {{ShopType::C, 3, 6}}, true, false},
        {"C at 7", {{ShopType::C, 3, 7}}, false, false},
        {"A at 13 behind a C", {{ShopType::C, 3, 2}, {ShopType::A, 1, 13}}, false, false},
        {"name missing behind a C", {{ShopType::C, 3, 2}, {ShopType::A, 1, 4}}, false, false},
        {"name missing", {{ShopType::A, 1, 4}}, false, false},
        {"no items", {}, false, false},
    };
    for (const auto& c : cases) {
        Active().clear();
        if (c.otherCOrderOpen) {
            // Its origin and number differ from those of the order under test, so it cannot be
            // taken for that order itself.
            Active().push_back(MakeOrder(700, 1, {{ShopType::C, 3, 2}}));
        }
        Order order = MakeOrder(200, 9, c.merge);
        // Validity is asked before the order joins the bar, as it would be for a newly made one.
        EXPECT_EQ(Ctr().IsValidOrder(order.Prop), c.valid) << c.what;
        // An open C order does not count against itself.
        Active().push_back(order);
        EXPECT_EQ(Ctr().IsCOrderAlready(order.Prop), c.otherCOrderOpen) << c.what;
    }
    // The item is within its cap and has a name, so the empty reward list is the one reason left
    // to refuse this order.
    Order noReward = MakeOrder(200, 9, {{ShopType::A, 1, 2}});
    noReward.Prop.RewardItems.clear();
    EXPECT_FALSE(Ctr().IsValidOrder(noReward.Prop));
}

TEST_F(OrderEngineTest, StartUpKeepsValidSavedOrdersAndTopsUpOnlyWhenSomethingWasDropped) {
    Order a = MakeOrder(200, 3, {{ShopType::A, 1, 3}});
    Order b = MakeOrder(200, 4, {{ShopType::A, 1, 13}});
    Order c1 = MakeOrder(200, 5, {{ShopType::C, 3, 2}});
    Order c2 = MakeOrder(700, 6, {{ShopType::C, 3, 3}});
    Order a7 = MakeOrder(200, 7, {{ShopType::A, 1, 3}});
    struct Case {
        const char* what;
        std::vector<Order> saved;
        std::vector<Order> kept;
        size_t size;
    };
    // The size column shows when topping up happens. One valid order stays at 1 since nothing was
    // dropped, but a and b go from 2 to 1 and back to 2. With a, b and a7, two survivors remain,
    // so no new order is made. The two C orders are judged against each other, so neither
    // survives.
    const Case cases[] = {
        {"one valid order stays alone", {a}, {a}, 1},
        {"an invalid one is dropped and replaced", {a, b}, {a}, 2},
        {"the valid ones either side of a dropped one stay in order", {a, b, a7}, {a, a7}, 2},
        {"a dropped first one keeps those after it", {b, a7, a}, {a7, a}, 2},
        {"nothing saved gives two new", {}, {}, 2},
        {"two open C orders drop each other", {c1, c2}, {}, 2},
    };
    for (const auto& c : cases) {
        mgr.reset();
        starts.clear();
        Active() = c.saved;
        // One order waits in the queue so that a top-up taken from there, instead of a newly made
        // order, would show as a changed size.
        Pending() = {a};
        // An origin has to be registered before the orders are read, or nothing could make the
        // replacements.
        Mgr().AddOrderOrigin(200, false);
        const auto& shown = Ctr().ActiveOrders();
        ASSERT_EQ(shown.size(), c.size) << c.what;
        // The survivors come first in their saved order and the new ones follow, so the loop below
        // starts behind the kept ones.
        EXPECT_TRUE(std::equal(c.kept.begin(), c.kept.end(), shown.begin())) << c.what;
        EXPECT_EQ(Pending().size(), 1u) << "the queue is left alone: " << c.what;
        for (size_t i = c.kept.size(); i < shown.size(); ++i) {
            EXPECT_EQ(starts[Id(shown[i].Prop)], 1) << "a new order starts once: " << c.what;
        }
    }
}

// The bar as the engine sees it: it shows each released order and raises its start when the
// cell has popped in.
struct RecordingBar {
    std::vector<Order> inserted;
    engine::Subscription sub;
    // The handler captures this, so a bar must stay at its address and must not be copied or moved
    // while it is subscribed.
    void Bind(game::OrderController& ctr) {
        sub = ctr.OnReleaseOrder().Subscribe([this](const Order& o) {
            inserted.push_back(o);
            game::GameEvents::OnOrderStart().Raise(o);
        });
    }
};

TEST_F(OrderEngineTest, DeliveriesShowTheirReplacementByTheRepeatRuleAndEmptyingTheBarShowsAll) {
    RecordingBar bar;
    // Bound before any origin is registered, so no release can slip past the bar.
    bar.Bind(Ctr());
    Mgr().AddOrderOrigin(200, false);
    Mgr().AddOrderOrigin(700, false);
    for (int32_t n = 1; n <= 4; ++n) {
        Active().push_back(MakeOrder(200, 100 + n, {{ShopType::A, 1, 3}}));
    }
    std::vector<int32_t> fixedRaises;
    auto sub = game::GameEvents::OnFixedOrderComplete().Subscribe(
        [&](int32_t g) { fixedRaises.push_back(g); });
    int completes = 0;
    auto sub2 = game::GameEvents::OnOrderComplete().Subscribe([&](const Order&) { ++completes; });

    // Deliveries 1 to 3 show their replacement at once; from the fourth on it waits.
    for (int i = 1; i <= 6; ++i) {
        Order delivered = Active().back();
        Mgr().CompleteOrder(delivered);
        bool shownAtOnce = i <= 3;
        // Delivery 4 leaves 3 shown and 1 queued, delivery 6 leaves 1 shown and 3 queued. The
        // total stays at 4 because each delivery makes one replacement, and the fixed-order event
        // is raised once for each that has to wait.
        EXPECT_EQ(Active().size(), shownAtOnce ? 4u : 4u - (i - 3)) << "delivery " << i;
        EXPECT_EQ(Pending().size(), shownAtOnce ? 0u : size_t(i - 3)) << "delivery " << i;
        EXPECT_EQ(fixedRaises.size(), shownAtOnce ? 0u : size_t(i - 3)) << "delivery " << i;
    }
    ASSERT_EQ(Active().size(), 1u);
    // A copy, because the next delivery empties the live queue and the expected order is built
    // from what it held.
    std::vector<Order> queued = Pending();
    Mgr().CompleteOrder(Active().back());
    ASSERT_EQ(Active().size(), 4u) << "the delivery that empties the bar shows every queued one";
    EXPECT_TRUE(Pending().empty());
    // The queue is shown oldest first, so the last queued (this delivery's own replacement)
    // stands in front.
    std::vector<Order> expected(queued.rbegin(), queued.rend());
    // Index 0 is skipped because it holds the replacement made by this very delivery. With q1, q2
    // and q3 queued, the bar reads new, q3, q2, q1.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), Active().begin() + 1));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Repeat_Order_Count"), 2);
    // Six deliveries in the loop and the one that emptied the bar. Sales count and quest progress
    // rise by one per delivery, whether its replacement was shown or queued.
    EXPECT_EQ(completes, 7);
    EXPECT_EQ(game::UserAPI::GetPassData().salesCount, 7);
    EXPECT_EQ(
        game::UserAPI::GetQuestData().dailyQuestProgress.at(game::GameActionType::ORDER_COMPLETE),
        7);
    // The four orders pushed by hand were never released, so they are not in this list. A count of
    // 2 would mean the engine had raised a start that the bar raised as well.
    for (const auto& o : bar.inserted) {
        EXPECT_EQ(starts[Id(o.Prop)], 1) << Id(o.Prop);
    }
}

TEST_F(OrderEngineTest, TheBarNeverRunsEmptyWhileAGeneratorCanOrder) {
    // Generator 800 is still unlocking; a replacement must never be left to it.
    Mgr().AddOrderOrigin(800, false);
    Mgr().AddOrderOrigin(200, false);
    Active().push_back(MakeOrder(200, 50, {{ShopType::A, 1, 3}}));
    // Many rounds are needed because the choice of generator may be random, and a single wrong
    // pick would leave the bar empty or show another group.
    for (int i = 0; i < 30; ++i) {
        Mgr().CompleteOrder(Active().front());
        ASSERT_FALSE(Active().empty()) << "delivery " << i + 1;
        ASSERT_EQ(Active().front().Prop.originGroup, 200);
    }
    // An event order alone on the bar, nothing queued: its delivery still leaves an order.
    Active().clear();
    // The order names no origin group, so its replacement cannot simply come from the generator
    // that made it.
    OrderProperty eventProp;
    eventProp.triggerTotalOrderNum = 5;
    eventProp.MergeItems = {{ShopType::A, 1, 3}};
    eventProp.RewardItems = {{0, 0, game::ItemType::Gold, 60}};
    Active().push_back(Order(eventProp));
    Mgr().CompleteOrder(Active().front());
    EXPECT_EQ(Active().size(), 1u);
}

TEST_F(OrderEngineTest, EveryOrderStartsOnceWhicheverWayItReachesTheBar) {
    events.AddItem({.triggerTotalOrderNum = 1,
                    .originGroups = {200, 700},
                    .mergeScopeMin = 3,
                    .mergeScopeMax = 9,
                    .orderCountMin = 3,
                    .orderCountMax = 3,
                    .requiredOriginGroup = 700,
                    .customerCharacterId = 104,
                    .rewardItems = {game::ItemType::Gold, game::ItemType::BoardItem},
                    .rewardItemsQty = {150},
                    .rewardValues = {"", "500_1"}});
    // With a bar listening, the bar raises the start; without one, the engine has to do it. Both
    // passes run the same steps and must give the same counts.
    for (bool withBar : {false, true}) {
        mgr.reset();
        starts.clear();
        Active().clear();
        Pending().clear();
        // The created flag is saved, so without this the event would not fire in the second pass.
        game::UserAPI::GetOrderData().orderEvents.clear();
        RecordingBar bar;
        if (withBar) {
            bar.Bind(Ctr());
        }
        Mgr().AddOrderOrigin(200, false);
        Mgr().AddOrderOrigin(700, false);
        Ctr().ActiveOrders();
        Ctr().CreateOrder(700, -1);
        // A at 13 is over its cap, so the queue holds an order that must not be shown as it
        // stands.
        Pending().push_back(MakeOrder(200, 999, {{ShopType::A, 1, 13}}));
        Ctr().TryCreatePendingOrders();
        Ctr().CheckEventOrder(700);
        // The second check must find the event already created; otherwise the id "event 1" would
        // count 2.
        Ctr().CheckEventOrder(700);
        Ctr().RefreshOrders();
        Ctr().CompleteOrder(Active().front());

        // The loop below sees only ids that started at least once, so a missing event order has to
        // be caught here.
        ASSERT_EQ(starts.count("event 1"), 1u);
        for (const auto& [id, count] : starts) {
            EXPECT_EQ(count, 1) << id << (withBar ? " with the bar" : " without a bar");
        }
        // A lower bound of 7 distinct orders, so the test cannot pass merely because few orders
        // started.
        EXPECT_GE(starts.size(), 2u + 1 + 1 + 1 + 2);
    }
}

TEST_F(OrderEngineTest, EventOrdersAskFromTheirOriginsAndPayTheirRows) {
    events.AddItem(
        {.triggerTotalOrderNum = 4,
         .originGroups = {200, 700},
         .mergeScopeMin = 3,
         .mergeScopeMax = 9,
         .orderCountMin = 3,
         .orderCountMax = 3,
         .requiredOriginGroup = 700,
         .customerCharacterId = 104,
         .rewardItems = {game::ItemType::Gold, game::ItemType::Dia, game::ItemType::BoardItem},
         .rewardItemsQty = {150, 10},
         .rewardValues = {"", "bad", "500_1"}});
    events.AddItem(
        {.triggerTotalOrderNum = 8, .originGroups = {950}, .orderCountMin = 1, .orderCountMax = 1});
    // The row exists, but the group is not registered until the failing case near the end.
    origins.AddItem(OriginRow(950));
    Mgr().AddOrderOrigin(200, false);
    Mgr().AddOrderOrigin(700, false);
    Mgr().GetOrderOrigin(700)->SetLatestOrderNum(4);
    auto orderEvent = Mgr().GetOrderEventAtTotalOrderNum(4);
    ASSERT_NE(orderEvent, nullptr);
    auto order = Ctr().CreateEventOrder(*orderEvent);
    ASSERT_TRUE(order);
    const auto& p = order->Prop;
    ASSERT_EQ(p.MergeItems.size(), 3u);
    EXPECT_EQ(p.MergeItems[0].group, 3) << "the required origin asks first";
    EXPECT_EQ(p.MergeItems[0].Type, ShopType::C);
    for (const auto& m : p.MergeItems) {
        // The event's scope reaches up to 9, but an item may not go past the last level of its own
        // chain.
        EXPECT_LE(m.value, items.GetLastValueInProps(m.group));
        EXPECT_EQ(m.Type, items.GetItemProps(m.group).back()->shopType);
    }
    // The three reward lists are read by index. Gold and Dia take their quantities, and their
    // values, an empty one and "bad", have no effect. The board item has no third quantity and
    // gets 0, while "500_1" splits into group 500 and value 1.
    EXPECT_EQ(p.RewardItems, (std::vector<OrderProperty::OrderRewardItem>{
                                 {0, 0, game::ItemType::Gold, 150},
                                 {0, 0, game::ItemType::Dia, 10},
                                 {500, 1, game::ItemType::BoardItem, 0}}));
    // An event order belongs to no single origin, so its group is 0 and the trigger number tells
    // where it came from.
    EXPECT_EQ(p.originGroup, 0);
    EXPECT_EQ(p.characterId, 104);
    EXPECT_EQ(p.triggerTotalOrderNum, 4);
    EXPECT_EQ(Active().front(), *order);
    EXPECT_EQ(Mgr().GetOrderEventAtTotalOrderNum(4), nullptr);

    // An event whose origin spawns nothing fails, is logged and may fire again later.
    Mgr().AddOrderOrigin(950, false);
    engine::LogCapture log;
    // Event 4 would also meet a total of 8, but it is already created, so the lookup moves on to
    // this one.
    auto broken = Mgr().GetOrderEventAtTotalOrderNum(8);
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->CreateEventOrder().has_value());
    EXPECT_TRUE(log.Contains("Error in CreateOrder for event 8_0"));
    EXPECT_FALSE(broken->IsCreated());
}

TEST_F(OrderEngineTest, RefreshReplacesEverythingWithAtMostFiveNewOrders) {
    Mgr().AddOrderOrigin(200, false);
    Mgr().AddOrderOrigin(700, false);
    struct Case {
        size_t active, pending, made;
    };
    // The number made is active plus pending, held between 2 and 5: 4+3 gives 5, 1+1 gives 2, 3+0
    // gives 3, and an empty bar still gets 2.
    const Case cases[] = {{4, 3, 5}, {1, 1, 2}, {3, 0, 3}, {0, 0, 2}};
    for (const auto& c : cases) {
        Active().clear();
        Pending().clear();
        for (size_t i = 0; i < c.active; ++i) {
            Active().push_back(MakeOrder(200, 500 + int32_t(i), {{ShopType::A, 1, 2}}));
        }
        for (size_t i = 0; i < c.pending; ++i) {
            Pending().push_back(MakeOrder(200, 600 + int32_t(i), {{ShopType::A, 1, 2}}));
        }
        Ctr().RefreshOrders();
        EXPECT_EQ(Active().size(), c.made) << c.active << "+" << c.pending;
        EXPECT_TRUE(Pending().empty());
        for (const auto& o : Active()) {
            // The orders put in by hand are numbered from 500 and 600. New ones take their numbers
            // from the origins' counters, which stay far below that in this test.
            EXPECT_LT(o.Prop.orderNum, 500) << "refreshed orders are new ones";
        }
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Repeat_Order_Count"), 3);
    }
}

// A plain test without the fixture, because it needs two engines, one after the other, on the same
// data directory.
TEST(OrderRecordTest, OrdersQueuesAndCountersSurviveARestartExactly) {
    engine::testing::TempDir dir;
    game::OrderData before;
    {
        // The inner scope ends the first engine and its manager before the second engine opens the
        // directory.
        engine::Engine engine{engine::EngineOptions{.dataDir = dir.path, .seed = 3}};
        game::GameEntry::MakeRun(engine);
        game::UserAPI::LoadAllData();
        FakeItems items;
        game::OrderOriginData origins;
        origins.AddItem(OriginRow(200));
        origins.AddItem(OriginRow(700));
        game::OrderEventData events;
        events.AddItem({.triggerTotalOrderNum = 1,
                        .originGroups = {200},
                        .orderCountMin = 1,
                        .orderCountMax = 1,
                        .rewardItems = {game::ItemType::Exp},
                        .rewardItemsQty = {20}});
        game::OrderManager mgr(origins, events, items);
        mgr.AddOrderOrigin(200, false);
        mgr.AddOrderOrigin(700, false);
        mgr.Ctr().ActiveOrders();
        mgr.Ctr().CreateOrder(700, -1);
        mgr.Ctr().CheckEventOrder(200);
        // One item is marked as done, so the comparison also covers progress inside an order and
        // not just untouched orders.
        game::UserAPI::GetOrderData().activeOrders.front().Items.front().Success = true;
        // A copy that outlives the first run; a reference would follow the save data into the next
        // one.
        before = game::UserAPI::GetOrderData();
        // Start-up makes two orders and the event adds the third. The order from CreateOrder waits
        // in the queue.
        ASSERT_EQ(before.activeOrders.size(), 3u);
        ASSERT_EQ(before.pendingOrders.size(), 1u);
        game::UserAPI::SaveAllData(false);
    }
    // A different seed, so orders that were made anew instead of loaded would be unlikely to match
    // the saved ones.
    engine::Engine engine{engine::EngineOptions{.dataDir = dir.path, .seed = 4}};
    game::GameEntry::MakeRun(engine);
    game::UserAPI::LoadAllData();
    const auto& after = game::UserAPI::GetOrderData();
    EXPECT_EQ(after.activeOrders, before.activeOrders);
    EXPECT_EQ(after.pendingOrders, before.pendingOrders);
    EXPECT_EQ(after.lastOrderNum, before.lastOrderNum);
    EXPECT_EQ(after.orderEvents, before.orderEvents);
    EXPECT_TRUE(after.orderEvents.at("1_0/created"));
}

} // namespace
} // namespace orders_test
