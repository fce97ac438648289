// The core loop from a fresh start through the test driver: the first customer's order is
// delivered from its cell, the bar refills, and the bar's orders come back after a restart.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/json/StateReport.h"
#include "game/data/UserAPI.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

constexpr const char* kFirstOrderButton =
    "InGameMain/orderList/bar/scroll/rootListCell/order_200_1/root/btnComplete/CompleteBtn";

TEST_F(StartupTest, TheFirstOrderIsDeliveredFromItsCellAndTheBarComesBackAfterARestart) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    driver->Frames(240);
    // The new player's board holds the coffee the first customer asks for.
    auto orders = engine::StateReport::Collect()["orders"]["orders"];
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0]["cell"], "order_200_1") << "the deliverable order stands first";
    EXPECT_EQ(orders[0]["items"][0]["group"], 1);
    EXPECT_EQ(orders[0]["items"][0]["value"], 2);
    EXPECT_EQ(orders[0]["items"][0]["marked"], true);
    EXPECT_EQ(orders[1]["items"][0]["marked"], false);

    // The player taps the cell's Deliver button.
    const int64_t goldBefore = game::UserAPI::GetAssetData().Gold;
    ASSERT_TRUE(driver->IsActive(kFirstOrderButton));
    ASSERT_TRUE(driver->Tap(kFirstOrderButton));
    driver->Frames(240);
    EXPECT_EQ(game::UserAPI::GetPassData().salesCount, 1);
    EXPECT_GT(game::UserAPI::GetAssetData().Gold, goldBefore) << "the order paid its gold";
    EXPECT_EQ(game::UserAPI::GetBoardData().onBoardItem.at("4,6").id, "")
        << "the delivered coffee left its cell";
    orders = engine::StateReport::Collect()["orders"]["orders"];
    ASSERT_EQ(orders.size(), 2u) << "the bar refilled";
    for (const auto& order : orders) {
        EXPECT_NE(order["number"], 1);
    }
    auto before = game::UserAPI::GetOrderData();

    Boot();
    ASSERT_TRUE(ReachBoard());
    driver->Frames(30);
    const auto& after = game::UserAPI::GetOrderData();
    EXPECT_EQ(after.activeOrders, before.activeOrders);
    EXPECT_EQ(after.pendingOrders, before.pendingOrders);
    EXPECT_EQ(after.lastOrderNum, before.lastOrderNum);
    auto shown = engine::StateReport::Collect()["orders"]["orders"];
    ASSERT_EQ(shown.size(), orders.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i]["cell"], orders[i]["cell"]);
    }
}

} // namespace
} // namespace shell_test
