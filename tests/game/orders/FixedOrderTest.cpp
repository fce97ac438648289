// The fixed-order line: its own numbers up to 99, ten deliveries a day on a day period that a
// clock turned back cannot end again, the order on offer kept over a restart, and what a row
// asks for and pays.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TempDir.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/WalletLinks.h"
#include "game/orders/FixedOrderManager.h"
#include "game/root/GameEntry.h"
#include "tests/game/RecordingEventBox.h"
#include "tests/game/TestWallet.h"
#include "tests/game/orders/OrderFixture.h"

namespace orders_test {
namespace {

using game::FixedOrderController;
using game::FixedOrderManager;
using game::UserAPI;

struct Clock : game::ITimeProvider {
    engine::DateTime now = engine::DateTime::FromUnixSeconds(1'800'000'000);
    engine::DateTime Now() const override { return now; }
};

game::OrderFixedProperty Row(int32_t range, int32_t lo, int32_t hi) {
    return {.orderNumRange = range,
            .originGroups = {200},
            .originGroupRate = {100},
            .mergeScopeMin = lo,
            .mergeScopeMax = hi,
            .orderCountMin = 1,
            .orderCountMax = 2,
            .orderCountRates = {50, 50},
            .rewards = {{game::ItemType::Dia, 0, 0, 3},
                        {game::ItemType::BoardItem, 400, 1, 2},
                        {game::ItemType::Gold, 0, 0, 0}}};
}

struct FixedOrderTest : ::testing::Test {
    engine::testing::TempDir data;
    engine::Engine engine{engine::EngineOptions{
        .dataDir = data.path, .assetsDir = engine::Engine::SourceAssetsDir(), .seed = 3}};
    game::GameRun& run = game::GameEntry::MakeRun(engine);
    FakeItems items;
    game::OrderFixedData table;
    std::shared_ptr<Clock> clock = std::make_shared<Clock>();
    game_test::RecordingEventBox box;
    engine::Subscription boxLink;
    std::unique_ptr<FixedOrderManager> mgr;

    FixedOrderTest() {
        UserAPI::LoadAllData();
        box.givesBack = false;
        boxLink = game::WalletLinks::Get().SetEventBox(&box);
        game_test::MakeWallet({{1, 1000}, {2, 2000}});
        table.AddItem(Row(50, 2, 4));
        table.AddItem(Row(100, 3, 20));
        Restart();
        UserAPI::GetContentsData().UnLockContents.insert_or_assign(game::UnLockContent::FixedOrder,
                                                                   true);
    }
    // A new run of the line over the same save record and device keys.
    void Restart() {
        mgr.reset();
        mgr = std::make_unique<FixedOrderManager>(table, items, clock);
    }
    FixedOrderController& Ctr() { return mgr->Ctr(); }
    // Delivers what is on offer, as the cell does, and asks for the next when the line has one.
    void DeliverOffered() {
        auto order = Ctr().currentOrder();
        ASSERT_TRUE(order.has_value());
        mgr->DeliverOrder(*order);
        if (Ctr().HasNextOrder()) {
            Ctr().CreateOrder();
        }
    }
};

TEST_F(FixedOrderTest, TenADayThenTheNextDayAndAClockTurnedBackGivesNoExtraDay) {
    ASSERT_TRUE(Ctr().CreateNewOrder());
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(Ctr().IsCellShown()) << "delivery " << i + 1;
        DeliverOffered();
    }
    EXPECT_EQ(Ctr().DailyCount(), 10);
    EXPECT_FALSE(Ctr().IsCellShown());
    EXPECT_FALSE(Ctr().HasNextOrder());
    EXPECT_EQ(mgr->Origin().FixedOrderNum(), 10) << "nothing is made past the day's ten";

    // The player turns the clock back three days: the day is not over, nor is it later.
    clock->now = clock->now.AddDays(-3);
    Restart();
    EXPECT_EQ(Ctr().DailyCount(), 10);
    clock->now = clock->now.AddDays(3);
    Restart();
    EXPECT_EQ(Ctr().DailyCount(), 10);

    clock->now = clock->now.AddDays(1);
    EXPECT_EQ(Ctr().DailyCount(), 0);
    EXPECT_TRUE(Ctr().IsCellShown());
    // Back again: today's reset stays the only one, and the count goes on from it.
    Ctr().SetDailyCount(4);
    clock->now = clock->now.AddDays(-1);
    Restart();
    EXPECT_EQ(Ctr().DailyCount(), 4);
}

TEST_F(FixedOrderTest, TheLineEndsWithOrderNinetyNineWhichARestartStillOffers) {
    mgr->Origin().SetFixedOrderNum(97);
    ASSERT_TRUE(Ctr().CreateNewOrder());
    EXPECT_EQ(Ctr().currentOrder()->Prop.orderNum, 98);
    DeliverOffered();
    ASSERT_TRUE(Ctr().currentOrder());
    EXPECT_EQ(Ctr().currentOrder()->Prop.orderNum, 99) << "order 98 still brings order 99";

    Restart();
    EXPECT_TRUE(Ctr().IsCellShown()) << "an undelivered order 99 is not lost at a restart";
    auto saved = Ctr().SetLoadCurrentOrder();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Prop.orderNum, 99);

    DeliverOffered();
    EXPECT_FALSE(Ctr().currentOrder());
    EXPECT_FALSE(Ctr().IsCellShown());
    clock->now = clock->now.AddDays(3);
    Restart();
    EXPECT_FALSE(Ctr().IsCellShown()) << "the line is over for good";
}

TEST_F(FixedOrderTest, ARestartOffersTheSameOrderAndRowsShapeWhatIsAskedAndPaid) {
    auto made = Ctr().CreateNewOrder();
    ASSERT_TRUE(made);
    const auto& prop = made->Prop;
    EXPECT_EQ(prop.orderNum, 1);
    EXPECT_EQ(prop.originGroup, 200);
    EXPECT_EQ(prop.characterId, 0);
    ASSERT_EQ(prop.RewardItems.size(), 2u) << "a reward of quantity 0 is left out";
    for (const auto& item : prop.MergeItems) {
        EXPECT_TRUE(item.group == 1 || item.group == 2);
        EXPECT_GE(item.value, 2);
        EXPECT_LE(item.value, 4);
    }

    Restart();
    auto saved = Ctr().SetLoadCurrentOrder();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Prop.MergeItems, prop.MergeItems);
    EXPECT_EQ(saved->Prop.orderNum, 1);

    // The second row asks up to level 20, past both chains' tops (10 and 9).
    mgr->Origin().SetFixedOrderNum(60);
    for (int i = 0; i < 30; ++i) {
        auto order = mgr->Origin().CreateFixedOrder();
        ASSERT_TRUE(order);
        for (const auto& item : order->Prop.MergeItems) {
            EXPECT_LE(item.value, item.group == 1 ? 10 : 9);
        }
    }

    int64_t dia = UserAPI::GetAssetData().Dia;
    int completes = 0;
    auto sub =
        game::GameEvents::OnOrderComplete().Subscribe([&](const game::Order&) { ++completes; });
    mgr->DeliverOrder(*saved);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, dia + 3);
    EXPECT_EQ(box.added, (std::vector<std::pair<int32_t, int32_t>>{{400, 1}, {400, 1}}))
        << "a board item of quantity 2 puts two into the event box";
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(UserAPI::GetOrderData().activeFixedOrder);
}

} // namespace
} // namespace orders_test
