/*
 * Boots the game through the test driver and checks what surrounds play: the splash, the single
 * instances, the input switch, the game clock, the quit question and the back key. Each test boots
 * first, and all but the splash test go on to the board before using the game's singletons.
 * Several set shared state directly, such as the clock offset, the time scale or the unlock table,
 * to reach a situation without playing up to it. Frames or seconds then run before the result is
 * read.
 */
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/time/DeviceClock.h"
#include "engine/ui/EventSystem.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"
#include "game/root/GameContents.h"
#include "game/root/GameController.h"
#include "game/root/GameSplashMain.h"
#include "game/services/SDKInitializer.h"
#include "game/ui/LanguageDropBox.h"
#include "game/ui/UIMessagePopup.h"
#include "game/ui/UIViews.h"
#include "game/ui/library/UI_Controller.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

using game::GameMain;
using game::GameSplashMain;

// Looks the splash up by name on each call, so no pointer is carried over from one Boot to the
// next. Gives null when the object or its component is absent, which the caller must check.
GameSplashMain* Splash() {
    auto* go = engine::GameObject::Find("GameSplashMain");
    return go ? go->GetComponent<GameSplashMain>() : nullptr;
}

TEST_F(StartupTest, TheSplashShowsTheBuildAndTheLogoOfTheRunsLanguage) {
    struct Case {
        const char* language;
        // Index into the splash's spLogos, so it has to stay below the three entries asserted in
        // the loop.
        size_t logo;
    };
    // Only English, Korean and Japanese have their own logo.
    const Case cases[] = {{"en", 0}, {"ko", 1}, {"ja", 2}, {"zh-Hans", 0}, {"zh-Hant", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Boot({.language = c.language, .region = "KR", .firstPlayTutorial = false});
        // A single frame is enough to fill the splash, and it has to be read while it still waits
        // for the player's answer.
        driver->Frames(1);
        auto* splash = Splash();
        ASSERT_NE(splash, nullptr);
        ASSERT_EQ(splash->spLogos.size(), 3u);
        EXPECT_EQ(splash->imgLogo->sprite(), splash->spLogos[c.logo]);
        EXPECT_EQ(splash->txtVersion->text(), "0.1.0_(1)");
        EXPECT_EQ(game::SDKInitializer::AdCountryCode(), "KR") << "the region reaches the game";
        EXPECT_TRUE(driver->IsActive("GameSplashMain/imgDim")) << "dimmed while asking";
    }
    // With both stored values gone only the fixed characters of the text remain: "0.1.0_(1)" loses
    // "0.1.0" and "1" and becomes "_()".
    engine::PlayerPrefs::DeleteKey(GameSplashMain::kBuildVersionKey);
    engine::PlayerPrefs::DeleteKey(GameSplashMain::kBundleNoKey);
    EXPECT_EQ(GameSplashMain::VersionText(), "_()");
}

TEST_F(StartupTest, LateCopiesOfTheSingleInstancesDestroyThemselves) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    auto* main = GameMain::Instance();
    auto* contents = game::GameContents::Instance();
    int raised = 0;
    // Subscribed after the start, so the announcement made during the boot is not counted and the
    // expected 1 comes from the late copy alone.
    auto counted = game::GameContents::OnContentsInit().Subscribe([&raised] { ++raised; });

    auto* lateContents =
        engine::GameObject::Create("LateContents")->AddComponent<game::GameContents>();
    lateContents->Create();
    engine::GameObject::Create("LateMain")->AddComponent<GameMain>();
    // The copies get a frame to disappear before they are looked up by name.
    driver->Frames(1);

    EXPECT_EQ(GameMain::Instance(), main);
    EXPECT_EQ(game::GameContents::Instance(), contents);
    EXPECT_EQ(raised, 1) << "a late copy still announces the container";
    EXPECT_EQ(engine::GameObject::Find("LateContents"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("LateMain"), nullptr);
}

TEST_F(StartupTest, TheInputSwitchDelayedActionsAndDaysSinceTheFirstVisit) {
    Boot();
    ASSERT_TRUE(ReachBoard());
    auto* main = GameMain::Instance();
    main->InputLock();
    // Locking twice and releasing once tells a switch from a counter: a counter would stand at 2 -
    // 1 = 1 and still be locked.
    main->InputLock();
    EXPECT_TRUE(main->IsInputLock());
    main->InputRelease();
    EXPECT_FALSE(main->IsInputLock()) << "the last call wins";
    EXPECT_TRUE(engine::EventSystem::Get().inputEnabled());

    int ran = 0;
    main->DelayExecute(0.5f, [&ran] { ++ran; });
    // The wait of 2 seconds is well past the 0.5 second delay, so an action timed on unscaled time
    // would already have run here.
    engine::Time::Get().timeScale = 0;
    driver->Wait(2);
    EXPECT_EQ(ran, 0) << "a stopped game clock holds the action";
    engine::Time::Get().timeScale = 1;
    driver->Wait(0.6);
    EXPECT_EQ(ran, 1);
    // A further second shows that the action runs once and does not repeat.
    driver->Wait(1);
    EXPECT_EQ(ran, 1);

    // Days since the first session follow the clock, fractions included.
    double before = main->DaysSinceFirstVisit();
    EXPECT_LT(before, 0.01);
    // 36 hours are 1.5 days; a count of whole days would give 1. The earlier value is subtracted
    // because some time has passed since the first session.
    driver->Clock(36 * 3600);
    EXPECT_NEAR(main->DaysSinceFirstVisit() - before, 1.5, 0.001);
}

// The quit question on the street speaks the player's language, message and buttons alike.
// The first session and the days since it are read on the game clock, developer offset and
// all, not on the device clock.
TEST_F(StartupTest, TheFirstSessionAndTheDaysSinceItFollowTheGameClock) {
    Boot();
    // Set between Boot and ReachBoard, so the first session recorded on the way to the board
    // already carries the two days.
    game::TimeProvider::SetOffset(engine::TimeSpan(2, 0, 0, 0));
    ASSERT_TRUE(ReachBoard());
    const auto expected = engine::DeviceClock::Now() + engine::TimeSpan(2, 0, 0, 0);
    const auto first = engine::DateTime(game::UserAPI::GetContentsData().FirstSession);
    // The minute of tolerance covers the time between recording the session and reading the clock
    // here.
    EXPECT_LT(std::abs((expected - first).TotalSeconds()), 60)
        << first.ToString("yyyy-MM-dd HH:mm:ss");
    auto* main = GameMain::Instance();
    EXPECT_LT(std::abs(main->DaysSinceFirstVisit()), 0.01);
    // Moving the offset from 2 days to 3.5 days must show as 1.5 days since the first session; the
    // device clock alone would leave it near 0.
    game::TimeProvider::SetOffset(engine::TimeSpan(3, 12, 0, 0));
    EXPECT_NEAR(main->DaysSinceFirstVisit(), 1.5, 0.01);
}

TEST_F(StartupTest, TheQuitQuestionShowsItsTextsInThePlayersLanguage) {
    Boot({.language = "ko", .firstPlayTutorial = false});
    ASSERT_TRUE(ReachBoard());
    // Leaving the board with the back key needs the street unlocked. The first Back then goes to
    // the street, and the second one asks whether to quit.
    game::UserAPI::GetContentsData().UnLockContents.insert_or_assign(game::UnLockContent::OutGame,
                                                                     true);
    auto* controller = game::GameController::Instance();
    ASSERT_NE(controller, nullptr);
    driver->Back();
    driver->Wait(2);
    ASSERT_TRUE(controller->IsOutGameMode());
    driver->Back();
    driver->Frames(30);
    auto* popup = game::UIViews::Instance()->messagePopup.get();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isOpen());
    EXPECT_EQ(popup->txtMsg->text(), "오늘은 가게 문을 닫을까요?\n거리가 기다리고 있을 거예요.");
    EXPECT_EQ(popup->txtBtnLabels[0]->text(), "확인");
    EXPECT_EQ(popup->txtBtnLabels[1]->text(), "다른 게임");
}

// The back key takes the UI library's last panel first; only then does it leave the board.
TEST_F(StartupTest, TheBackKeyClosesTheLibrarysPanelBeforeLeavingTheBoard) {
    Boot({.firstPlayTutorial = false});
    ASSERT_TRUE(ReachBoard());
    game::UserAPI::GetContentsData().UnLockContents.insert_or_assign(game::UnLockContent::OutGame,
                                                                     true);
    auto* controller = game::GameController::Instance();
    auto* library = game::UI_Controller::GetUIController();
    ASSERT_NE(library, nullptr);
    auto* modal = library->Open(game::UIType::MessageModal, game::UI_Controller::kPopupLayer);
    driver->Back();
    driver->Wait(1);
    EXPECT_FALSE(modal->isOpen());
    EXPECT_TRUE(controller->IsInGameMode());
    // The same key again, now with no panel open, so this time it reaches the board and leads to
    // the street.
    driver->Back();
    driver->Wait(2);
    EXPECT_TRUE(controller->IsOutGameMode());
}

} // namespace
} // namespace shell_test
