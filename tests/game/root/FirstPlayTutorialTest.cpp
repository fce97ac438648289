// The first play through the test driver: the guided merges, the coffee machine's tap and the
// first delivery, each step saved so that a restart shows it again, and the board free after.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/json/StateReport.h"
#include "game/data/UserAPI.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

constexpr const char* kDeliver = "//order_200_1/root/btnComplete";

int64_t Step() {
    return game::UserAPI::GetLogData("tutorial/idx", 0);
}

std::string ItemAt(const std::string& cell) {
    auto item = engine::StateReport::Collect()["board"]["cells"][cell]["item"];
    return item.is_null() ? std::string() : item.get<std::string>();
}

TEST_F(StartupTest, ANewPlayerIsLedToTheFirstDeliveryAndKeepsAWorkingGenerator) {
    Boot({});
    ASSERT_TRUE(ReachBoard());
    driver->Frames(180);
    ASSERT_EQ(Step(), 0);
    EXPECT_TRUE(driver->IsActive("//focus"));

    // Anywhere but the guided target the coffee bean goes back home.
    ASSERT_TRUE(driver->Drag("//3_4", "//2_4"));
    driver->Frames(60);
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(ItemAt("3_4"), "200_1");
    EXPECT_EQ(ItemAt("2_4"), "200_2");

    ASSERT_TRUE(driver->Drag("//3_4", "//4_4"));
    driver->Frames(180);
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(ItemAt("4_4"), "200_2");

    ASSERT_TRUE(driver->Drag("//4_4", "//2_4"));
    driver->Frames(180);
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(ItemAt("2_4"), "200_3");

    ASSERT_TRUE(driver->Tap("//2_4"));
    driver->Frames(180);
    EXPECT_EQ(Step(), 3);

    ASSERT_TRUE(driver->Drag("//5_5", "//5_4"));
    driver->Frames(300);
    EXPECT_EQ(Step(), 4);

    const int64_t gold = game::UserAPI::GetAssetData().Gold;
    ASSERT_TRUE(driver->Tap(kDeliver));
    driver->Frames(240);
    EXPECT_EQ(Step(), 5);
    EXPECT_GT(game::UserAPI::GetAssetData().Gold, gold);
    EXPECT_FALSE(driver->IsActive("//focus"));

    // The board is the player's: the coffee machine makes another item.
    const int64_t energy = game::UserAPI::GetAssetData().Energy;
    for (int tap = 0; tap < 2; ++tap) {
        ASSERT_TRUE(driver->Tap("//2_4"));
        driver->Frames(40);
    }
    EXPECT_LT(game::UserAPI::GetAssetData().Energy, energy);
}

TEST_F(StartupTest, ARestartShowsTheSavedTutorialStepAgain) {
    Boot({});
    ASSERT_TRUE(ReachBoard());
    driver->Frames(180);
    ASSERT_TRUE(driver->Drag("//3_4", "//4_4"));
    driver->Frames(180);
    ASSERT_EQ(Step(), 1);
    game::UserAPI::SaveAllData(false);

    Boot({});
    ASSERT_TRUE(ReachBoard());
    driver->Frames(180);
    EXPECT_EQ(Step(), 1);
    EXPECT_TRUE(driver->IsActive("//focus"));
    EXPECT_EQ(ItemAt("4_4"), "200_2") << "the first merge was kept";
    ASSERT_TRUE(driver->Drag("//4_4", "//2_4"));
    driver->Frames(180);
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(ItemAt("2_4"), "200_3");
}

} // namespace
} // namespace shell_test
