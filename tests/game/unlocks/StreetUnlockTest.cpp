// From a fresh start through the test driver: the street's button on the board opens with its
// spotlight once something on the street can be bought, the spotlight leads to the street, the
// street's arrival offers the one due popup (the ad-removal offer, after an ad has paid out), the
// board then shows the page about holding a generator once, and after a restart all stay done.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/root/GameController.h"
#include "game/root/GameMain.h"
#include "game/unlocks/GameUnlockContents.h"
#include "game/unlocks/OpenSequencer.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

constexpr const char* kStreetButton = "//btnHome";
constexpr const char* kSpotlight = "UIViews/focus/hitFocus";

struct StreetUnlockTest : StartupTest {
    bool OnTheStreet() {
        return driver->RunUntil([] { return game::GameController::Instance()->IsOutGameMode(); },
                                240);
    }
    std::vector<std::string> ScreensAfter(double seconds) {
        driver->Wait(seconds);
        return driver->OpenScreenNames();
    }
};

TEST_F(StreetUnlockTest, TheStreetOpensWithItsSpotlightOnceAndItsArrivalOffersOnePopup) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    // A rewarded ad has paid out: the ad-removal offer is due.
    game::UserAPI::UpdateLogData("SHOW_AD", 1);
    driver->Frames(30);
    EXPECT_FALSE(driver->IsActive(kStreetButton)) << "nothing on the street can be bought yet";
    EXPECT_FALSE(game::GameUnlockContents::unlockOutGame());

    // The first decoration costs 20 gold.
    game::UserController::Instance()->AddGold(20, false);
    driver->Frames(2);
    EXPECT_TRUE(game::GameUnlockContents::unlockOutGame());
    EXPECT_TRUE(driver->IsActive(kStreetButton));
    ASSERT_EQ(driver->OpenScreenNames(), std::vector<std::string>{"focus"});
    auto hole = driver->ScreenRect(kSpotlight);
    auto button = driver->ScreenRect(kStreetButton);
    ASSERT_TRUE(hole && button);
    EXPECT_NEAR(hole->x + hole->width / 2, button->x + button->width / 2, 1);
    EXPECT_NEAR(hole->y + hole->height / 2, button->y + button->height / 2, 1);

    ASSERT_TRUE(driver->Tap(kSpotlight));
    ASSERT_TRUE(OnTheStreet());
    EXPECT_TRUE(game::GameUnlockContents::IsFinishTutorial("outgame"));
    EXPECT_EQ(ScreensAfter(2), std::vector<std::string>{"adRemove"})
        << "the arrival offers the one due popup";
    ASSERT_TRUE(driver->Tap("UIViews/adRemove/Panel/btnClose"));

    // Back on the board the page about holding a generator shows once; its close button
    // pops in only after a pause. Out again: the popup was shown today, the spotlight is done.
    game::GameController::Instance()->GoToInGame({});
    ASSERT_TRUE(
        driver->RunUntil([] { return game::GameController::Instance()->IsInGameMode(); }, 240));
    EXPECT_EQ(ScreensAfter(1), std::vector<std::string>{"throttleTutorial"});
    constexpr const char* kThrottleClose = "UIViews/throttleTutorial/Panel/btnClose";
    auto closed = driver->ScreenRect(kThrottleClose);
    EXPECT_TRUE(!closed || closed->width < 1) << "no close button in the first two seconds";
    driver->Wait(4);
    ASSERT_TRUE(driver->Tap(kThrottleClose));
    EXPECT_TRUE(ScreensAfter(1).empty());
    EXPECT_TRUE(game::GameUnlockContents::IsFinishTutorial("throttle"));
    ASSERT_TRUE(driver->Tap(kStreetButton));
    ASSERT_TRUE(OnTheStreet());
    EXPECT_TRUE(ScreensAfter(2).empty());

    // A restart keeps the unlock (even with the gold spent), announces nothing and offers
    // nothing shown.
    game::UserAPI::GetAssetData().Gold = 0;
    Boot();
    ASSERT_TRUE(ReachBoard());
    EXPECT_TRUE(ScreensAfter(2).empty());
    EXPECT_TRUE(driver->IsActive(kStreetButton));
    EXPECT_TRUE(game::GameUnlockContents::unlockOutGame());
    ASSERT_TRUE(driver->Tap(kStreetButton));
    ASSERT_TRUE(OnTheStreet());
    EXPECT_TRUE(ScreensAfter(2).empty());
}

TEST_F(StreetUnlockTest, ASpotlightLeftUntappedComesBackAfterARestartAndTheUnlockStays) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    game::UserController::Instance()->AddGold(20, false);
    driver->Frames(2);
    ASSERT_EQ(driver->OpenScreenNames(), std::vector<std::string>{"focus"});
    driver->Back();
    driver->Wait(1);
    EXPECT_TRUE(game::GameController::Instance()->IsInGameMode()) << "the back key waits too";
    EXPECT_EQ(driver->OpenScreenNames(), std::vector<std::string>{"focus"});

    Boot();
    ASSERT_TRUE(ReachBoard());
    driver->Frames(2);
    EXPECT_TRUE(game::GameUnlockContents::unlockOutGame());
    EXPECT_EQ(driver->OpenScreenNames(), std::vector<std::string>{"focus"})
        << "announced once means tapped once";
    EXPECT_FALSE(game::GameUnlockContents::IsFinishTutorial("outgame"));
}

} // namespace
} // namespace shell_test
