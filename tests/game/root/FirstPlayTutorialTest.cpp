// The first play through the test driver: the guided merges, the coffee machine's tap and the
// first delivery, each step saved so that a restart shows it again, and the board free after.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/json/StateReport.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/root/GameController.h"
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

    EXPECT_FALSE(driver->IsActive(kDeliver)) << "no delivery before its guided step";
    ASSERT_TRUE(driver->Drag("//5_5", "//5_4"));
    driver->Frames(300);
    EXPECT_EQ(Step(), 4);

    const int64_t gold = game::UserAPI::GetAssetData().Gold;
    ASSERT_TRUE(driver->Tap(kDeliver));
    driver->Frames(240);
    EXPECT_EQ(Step(), 5);
    EXPECT_GT(game::UserAPI::GetAssetData().Gold, gold);
    // The first order pays for the first decoration and the first level: the bag's spotlight
    // and the way to the street are pointed at, one after the other.
    ASSERT_TRUE(driver->IsActive("//focus"));
    for (int shown = 0; shown < 4 && Step() < 6; ++shown) {
        if (driver->IsActive("//focus")) {
            ASSERT_TRUE(driver->Tap("//focus/hitFocus"));
        } else {
            driver->Back();
        }
        driver->Wait(2);
    }
    EXPECT_EQ(Step(), 6);
    game::GameController::Instance()->GoToInGame({});
    driver->Wait(2);
    // The page about holding a generator waits for the end of the tutorial.
    EXPECT_FALSE(driver->IsActive("//throttleTutorial"));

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

TEST_F(StartupTest, TheStreetStepsLeadToTheFirstHireAlsoAfterARestart) {
    Boot({});
    ASSERT_TRUE(ReachBoard());
    // Past the board's steps, with nothing to buy yet.
    game::UserAPI::UpdateLogData("tutorial/idx", 5);
    game::UserAPI::SaveAllData(false);
    Boot({});
    ASSERT_TRUE(ReachBoard());
    driver->Frames(120);
    EXPECT_EQ(Step(), 5);
    EXPECT_FALSE(driver->IsActive("//focus")) << "nothing on the street to buy";

    // Enough gold for the whole first floor: the guide points at the way to the street.
    game::UserController::Instance()->AddGold(1200, false);
    // The manager's wage.
    game::UserController::Instance()->AddDia(60);
    driver->Frames(120);
    driver->Frames(120);
    ASSERT_TRUE(driver->IsActive("//focus"));
    ASSERT_TRUE(driver->Tap("//focus/hitFocus"));
    driver->Wait(2);
    EXPECT_EQ(Step(), 6);
    auto* controller = game::GameController::Instance();
    ASSERT_TRUE(controller->IsOutGameMode()) << "the tap took the player to the street";

    for (int idx = 1; idx <= 12; ++idx) {
        ASSERT_TRUE(driver->Tap("//Frame_1/deco_" + std::to_string(idx))) << idx;
        driver->Wait(1.9);
        if (driver->IsActive("//levelUpReward")) {
            driver->Back();
            driver->Frames(30);
        }
    }
    driver->Frames(30);
    ASSERT_TRUE(driver->IsActive("//focus")) << "the hire spot is pointed at";
    game::UserAPI::SaveAllData(false);

    // Restarted with the spot already made: the guide shows on the next visit to the street.
    Boot({});
    ASSERT_TRUE(ReachBoard());
    driver->Frames(120);
    EXPECT_EQ(Step(), 6);
    // The features' spotlights of the levels reached, one after another.
    for (int spotlights = 0; spotlights < 4 && driver->IsActive("//focus"); ++spotlights) {
        ASSERT_TRUE(driver->Tap("//focus/hitFocus"));
        driver->Frames(60);
        driver->Back();
        driver->Frames(60);
    }
    game::GameController::Instance()->GoToOutGame();
    driver->Wait(2);
    ASSERT_TRUE(driver->IsActive("//focus"));
    ASSERT_TRUE(driver->Tap("//focus/hitFocus"));
    driver->Frames(30);
    // A board feature's spotlight that was still on its way may come first.
    for (int spotlights = 0; spotlights < 3 && Step() == 6; ++spotlights) {
        driver->Back();
        driver->Wait(1);
        if (driver->IsActive("//focus")) {
            ASSERT_TRUE(driver->Tap("//focus/hitFocus"));
            driver->Frames(30);
        }
    }
    EXPECT_EQ(Step(), 7);
    // The tap on the spot opened the hire screen (unless a board feature's spotlight came
    // first and the player closed it on the way).
    if (!driver->IsActive("//buildCharacterDetail/Panel/btn")) {
        // With the tutorial done, the street's own features may announce themselves first.
        for (int spotlights = 0; spotlights < 4 && driver->IsActive("//focus"); ++spotlights) {
            ASSERT_TRUE(driver->Tap("//focus/hitFocus"));
            driver->Frames(60);
            driver->Back();
            driver->Frames(60);
        }
        ASSERT_TRUE(driver->IsActive("//Frame_1/btnHire"));
        ASSERT_TRUE(driver->Tap("//Frame_1/btnHire"));
        driver->Wait(1);
    }
    ASSERT_TRUE(driver->Tap("//buildCharacterDetail/Panel/btn")) << "hired on its screen";
    driver->Frames(10);
    EXPECT_EQ(engine::StateReport::Collect()["outgame"]["floors"][0]["manager"], true);
}

} // namespace
} // namespace shell_test
