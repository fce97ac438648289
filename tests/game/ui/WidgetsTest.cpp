// The small widgets: hold-to-repeat, the scroll guard, button looks, the timer text, tabs, the
// switch, the fitters, the spinner and the board's bubble.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "game/ui/CameraAspectRatio.h"
#include "game/ui/InGameBubbleMessage.h"
#include "game/ui/UIButtonState.h"
#include "game/ui/UIContinuousRotation.h"
#include "game/ui/UILeftTimer.h"
#include "game/ui/UISafeArea.h"
#include "game/ui/UIScrollViewButtonEvent.h"
#include "game/ui/UITag.h"
#include "game/ui/UIThrottleButtonEvent.h"
#include "game/ui/UIToggleButton.h"
#include "tests/game/ui/ScreensFixture.h"

namespace game {
namespace {

// The handlers are called directly with one blank event, so no real pointer is involved. The base
// fixture is constructed before the members, so the engine is up when root is made.
struct WidgetsTest : uitest::EngineFixture {
    engine::PointerEventData e;
    engine::GameObject* root = UIFactory::Fill("root", nullptr);
};

// Records when the hold button fires, on a clock of its own that advances with the frames. Tests
// set `now` back to 0 when a new press should be timed from its start.
struct ThrottleTest : WidgetsTest {
    UIThrottleButtonEvent* button = root->AddComponent<UIThrottleButtonEvent>();
    std::vector<double> taps;
    std::vector<double> boosts;
    double now = 0;
    ThrottleTest() {
        button->onThrottle = [this] { taps.push_back(now); };
        button->onBoostThrottle = [this] { boosts.push_back(now); };
    }
    // Steps frame by frame, noting the time of each call.
    void Hold(double seconds) {
        const int frames = engine::testing::TestDriver::FramesFor(seconds);
        for (int i = 0; i < frames; ++i) {
            // Advanced before the frame runs, so a callback inside the first frame is noted at
            // 1/60 s and not at 0.
            now += 1.0 / 60;
            driver.Frames(1);
        }
    }
};

TEST_F(ThrottleTest, ATapFiresOnceAtItsReleaseAndAHoldRepeats) {
    int events = 0;
    auto sub = button->onThrottleEvent.Subscribe([&] { ++events; });
    button->OnPointerDown(e);
    // Shorter than the 0.13 s before the first repeat, so the release counts as a tap.
    Hold(0.1);
    EXPECT_TRUE(taps.empty());
    button->OnPointerUp(e);
    EXPECT_EQ(taps.size(), 1u);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(UIThrottleButtonEvent::currentFocus(), nullptr);

    taps.clear();
    now = 0;
    button->OnPointerDown(e);
    EXPECT_EQ(UIThrottleButtonEvent::currentFocus(), button);
    Hold(0.5);
    // 0.13 s to the first, then every 0.1 s: 0.13, 0.23, 0.33, 0.43.
    ASSERT_EQ(taps.size(), 4u);
    // The tolerance is a little over one frame of 1/60 s, as a repeat can only fire on a frame.
    EXPECT_NEAR(taps[0], 0.13, 0.02);
    EXPECT_NEAR(taps[1] - taps[0], 0.1, 0.02);
    button->OnPointerUp(e);
    // Released means stopped: the count must stay at 4 after another 0.3 s.
    Hold(0.3);
    EXPECT_EQ(taps.size(), 4u) << "a release after repeats is no tap";
}

TEST_F(ThrottleTest, ADragOrACancelBeforeTheFirstRepeatLeavesOnlyTheTap) {
    button->OnPointerDown(e);
    button->OnInitializePotentialDrag(e);
    // The drag stops the repeats from starting. The 0.5 s hold would otherwise give four of them.
    button->OnDrag(e);
    Hold(0.5);
    EXPECT_TRUE(taps.empty());
    button->OnPointerUp(e);
    EXPECT_EQ(taps.size(), 1u);

    taps.clear();
    button->OnPointerDown(e);
    // Cancel ends the repeats but not the press, so the release below still gives its one tap.
    button->Cancel();
    Hold(0.5);
    EXPECT_TRUE(taps.empty());
    button->OnPointerUp(e);
    EXPECT_EQ(taps.size(), 1u);
}

// A long hold goes through three stages: a steady 0.1 s repeat, shrinking steps, and finally the
// boost callback in place of the normal one.
TEST_F(ThrottleTest, ABoostedHoldSpeedsUpAndThenOnlyBoosts) {
    button->boost = true;
    button->OnPointerDown(e);
    // Long enough to get through the 4 s of steady repeats and well into the stage where only the
    // boost fires.
    Hold(9);
    button->OnPointerUp(e);
    ASSERT_FALSE(boosts.empty());
    // The steps shorten from the 40th on (counted time 4 s), so by the time boosting alone
    // starts the intervals are well under 0.1 s.
    ASSERT_GT(taps.size(), 40u);
    // Taken from the steady stage, long before the steps begin to shorten at the 40th.
    const double early = taps[10] - taps[9];
    const double late = boosts[boosts.size() - 1] - boosts[boosts.size() - 2];
    EXPECT_NEAR(early, 0.1, 0.02);
    EXPECT_LT(late, 0.07);
    EXPECT_GT(boosts.front(), taps.back()) << "past the boost delay only the boost fires";
}

TEST_F(WidgetsTest, TheScrollGuardHoldsForAMomentAfterADrag) {
    auto* a =
        UIFactory::Rect("a", &root->transform(), {10, 10})->AddComponent<UIScrollViewButtonEvent>();
    auto* b =
        UIFactory::Rect("b", &root->transform(), {10, 10})->AddComponent<UIScrollViewButtonEvent>();
    a->OnInitializePotentialDrag(e);
    a->OnBeginDrag(e);
    // Beginning a drag is not enough; the flag goes up with the first OnDrag.
    EXPECT_FALSE(UIScrollViewButtonEvent::scrolling());
    a->OnDrag(e);
    EXPECT_TRUE(UIScrollViewButtonEvent::scrolling());
    EXPECT_TRUE(a->dragging());
    a->OnEndDrag(e);
    // The flag is shared by all the buttons and outlasts the drag by a moment, less than the 0.1 s
    // waited below.
    EXPECT_TRUE(UIScrollViewButtonEvent::scrolling());
    driver.Wait(0.1);
    EXPECT_FALSE(UIScrollViewButtonEvent::scrolling());

    // A new drag on the same button drops the pending release; another button's still runs.
    a->OnBeginDrag(e);
    a->OnDrag(e);
    a->OnEndDrag(e);
    // Starts before the release from the first drag has run. That release must be dropped, or it
    // would clear the flag in the middle of this drag.
    a->OnBeginDrag(e);
    a->OnDrag(e);
    driver.Wait(0.1);
    EXPECT_TRUE(UIScrollViewButtonEvent::scrolling());
    b->OnBeginDrag(e);
    b->OnDrag(e);
    b->OnEndDrag(e);
    // The release started by b clears the shared flag although a never ended its drag. The next
    // OnDrag on a raises it again.
    driver.Wait(0.1);
    EXPECT_FALSE(UIScrollViewButtonEvent::scrolling());
    a->OnDrag(e);
    EXPECT_TRUE(UIScrollViewButtonEvent::scrolling());
    // Clears the flag at once, without the delay that follows a drag.
    UIScrollViewButtonEvent::ReleaseScroll();
    EXPECT_FALSE(UIScrollViewButtonEvent::scrolling());
}

TEST_F(WidgetsTest, ButtonLooksAreFoundByNameAndMissingOverlaysChangeNothing) {
    auto* button = UIFactory::Rect("button", &root->transform(), {100, 40});
    auto* on = UIFactory::Fill("enable", &button->transform());
    auto* off = UIFactory::Fill("disable", &button->transform());
    auto* mode = UIFactory::Fill("mode", &button->transform());
    // Added after the children, because it finds them by name and sets their first state when it
    // is added.
    auto* state = button->AddComponent<UIButtonState>();
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    EXPECT_FALSE(mode->activeSelf()) << "an overlay starts hidden";

    state->Disable();
    EXPECT_FALSE(state->enable);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    state->SetMode(true);
    EXPECT_TRUE(state->Mode());
    EXPECT_TRUE(mode->activeSelf());
    state->SetLock(true);
    // The lock state follows the overlay, so without one a call to SetLock leaves it false.
    EXPECT_FALSE(state->IsLock()) << "no lock child";

    // Null is accepted: the disabled look gets an image component even without a picture, and
    // still fills the button.
    state->ForceAllocateImage(nullptr);
    EXPECT_NE(off->GetComponent<engine::Image>(), nullptr);
    EXPECT_EQ(off->transform().rectTransform()->anchorMax(), (engine::Vec2{1, 1}));
}

// A part is shown once it or a larger one is above zero, and the seconds always are. Two days and
// 3 s give "2", "00", "00", "03": the zero hours and minutes stay because days are shown. Days are
// not padded to two digits. Time below zero reads as zero.
TEST_F(WidgetsTest, TheTimerShowsOnlyThePartsThatCount) {
    auto* timer = root->AddComponent<UILeftTimer>();
    using T = UILeftTimer::TimerType;
    std::map<T, engine::Text*> labels;
    for (T type : {T::Day, T::Hour, T::Minute, T::Second}) {
        labels[type] = UIFactory::Label("t", &root->transform(), {10, 10}, {}, "", 10);
        timer->timerText[type] = labels[type];
    }
    struct Case {
        engine::TimeSpan left;
        std::vector<std::string> shown; // day, hour, minute, second
    };
    const std::vector<Case> cases = {
        {engine::TimeSpan::FromSeconds(5 * 60 + 7), {"", "", "05", "07"}},
        {engine::TimeSpan::FromSeconds(2 * 86400 + 3), {"2", "00", "00", "03"}},
        {engine::TimeSpan::FromHours(3), {"", "03", "00", "00"}},
        {engine::TimeSpan::FromSeconds(0), {"", "", "", "00"}},
        {engine::TimeSpan::FromSeconds(-75), {"", "", "", "00"}}, // past the end
    };
    // One timer runs through all the cases, so a part filled by an earlier case must be emptied
    // again when it no longer counts.
    for (const auto& c : cases) {
        timer->SetTimerText(c.left);
        EXPECT_EQ(labels[T::Day]->text(), c.shown[0]);
        EXPECT_EQ(labels[T::Hour]->text(), c.shown[1]);
        EXPECT_EQ(labels[T::Minute]->text(), c.shown[2]);
        EXPECT_EQ(labels[T::Second]->text(), c.shown[3]);
    }
}

TEST_F(WidgetsTest, ATimerRowShowsTheMarksOfThePartsItShowsOnly) {
    auto* timer =
        UILeftTimer::BuildRow("row", &root->transform(), {200, 30}, {}, 20, engine::Color::White());
    // Joins the texts of the active children in their order, so the marks between the numbers are
    // checked along with the numbers.
    auto shown = [&] {
        std::string out;
        for (int i = 0; i < timer->transform().childCount(); ++i) {
            auto& part = timer->transform().GetChild(i)->gameObject();
            if (part.activeSelf()) {
                out += part.GetComponent<engine::Text>()->text();
            }
        }
        return out;
    };
    // 26 h is one day and 2 h, so the row reads 1D, then 02:05:09.
    timer->SetTimerText(engine::TimeSpan::FromSeconds(26 * 3600 + 5 * 60 + 9));
    EXPECT_EQ(shown(), "1D02:05:09");
    // The mark after a hidden part has to go with it, or the row would begin with a stray "D" or
    // colon.
    timer->SetTimerText(engine::TimeSpan::FromSeconds(5 * 60 + 9));
    EXPECT_EQ(shown(), "05:09");
    timer->SetTimerText(engine::TimeSpan::FromSeconds(9));
    EXPECT_EQ(shown(), "09");
}

TEST_F(WidgetsTest, ATabGoesBackToWhereItFirstStood) {
    auto* tab = UIFactory::Rect("tab", &root->transform(), {100, 60}, {0, 12});
    auto* tag = tab->AddComponent<UITag>();
    tag->icon = UIFactory::Rect("icon", &tab->transform(), {40, 40})->AddComponent<engine::Image>();
    // An unusual resting scale, like the y of 12 above, so that going back to plain 1 or 0 would
    // be noticed.
    tag->icon->transform().SetLocalScale({0.9f, 0.9f, 1});
    tag->tagImage = tab->AddComponent<engine::Image>();
    tag->OnSelect(true);
    driver.Wait(0.5);
    EXPECT_NEAR(tab->transform().localPosition().y, 50, 0.01);
    EXPECT_NEAR(tag->icon->transform().localScale().x, 1.2f, 0.01);
    // Must return to the values from before the first selection, 12 and 0.9, not to fixed
    // defaults.
    tag->OnSelect(false);
    driver.Wait(0.5);
    EXPECT_NEAR(tab->transform().localPosition().y, 12, 0.01);
    EXPECT_NEAR(tag->icon->transform().localScale().x, 0.9f, 0.01);
}

TEST_F(WidgetsTest, ATabBarShowsTheChosenTabInItsPictureAndLiftsItAlone) {
    std::vector<engine::Ref<UITag>> tabs;
    for (int i = 0; i < 3; ++i) {
        auto* tab =
            UIFactory::Button("tab" + std::to_string(i), &root->transform(), {100, 60},
                              {110.f * static_cast<float>(i), 0}, "", engine::Color::White());
        tabs.emplace_back(UITag::MakeTab(tab->gameObject()));
    }
    // Updates the whole bar in one call: the chosen tab is lifted, the others are put at rest.
    UITag::SelectAmong(tabs, 1);
    driver.Wait(0.5);
    for (int i = 0; i < 3; ++i) {
        const auto& tag = *tabs[static_cast<size_t>(i)];
        // Sprite 0 is the chosen look and sprite 1 the resting one.
        EXPECT_EQ(tag.tagImage->sprite(), tag.tagSprites[i == 1 ? 0 : 1]) << i;
        EXPECT_NEAR(tag.transform().localPosition().y, i == 1 ? UITag::kTabLift : 0, 0.01) << i;
    }
    // If both looks were the same picture, the sprite check above would pass whatever was
    // selected.
    EXPECT_NE(tabs[0]->tagSprites[0], tabs[0]->tagSprites[1]) << "two looks";
    UITag::SelectAmong(tabs, 0);
    driver.Wait(0.5);
    EXPECT_NEAR(tabs[1]->transform().localPosition().y, 0, 0.01);
    EXPECT_NEAR(tabs[0]->transform().localPosition().y, UITag::kTabLift, 0.01);
}

TEST_F(WidgetsTest, TheSwitchFlipsAndMovesItsKnob) {
    auto* bar = UIFactory::Rect("switch", &root->transform(), {120, 50});
    auto* bgOn = UIFactory::Rect("bgOn", &bar->transform(), {120, 50}, {4, 0});
    auto* bgOff = UIFactory::Rect("bgOff", &bar->transform(), {120, 50});
    auto* knob = UIFactory::Rect("handle", &bar->transform(), {40, 40});
    // Kept inactive while the parts are assigned, so that the switch becomes active with its
    // references already filled in.
    bar->SetActive(false);
    auto* toggle = bar->AddComponent<UIToggleButton>();
    toggle->bgOn = bgOn;
    toggle->bgOff = bgOff;
    toggle->handle = knob;
    bar->SetActive(true);
    std::vector<bool> told;
    toggle->onToggle = [&](bool on) { told.push_back(on); };
    // The switch flips on the press itself; no release is needed.
    toggle->OnPointerDown(e);
    EXPECT_TRUE(toggle->value());
    EXPECT_TRUE(bgOn->activeSelf());
    EXPECT_FALSE(bgOff->activeSelf());
    // The knob stops half its width inside the end of the background: offset 4 plus width 120
    // minus 20 gives 104. Switched off, it stands at 4 + 20 = 24.
    EXPECT_FLOAT_EQ(knob->transform().rectTransform()->anchoredPosition().x, 4 + 120 - 20);
    toggle->OnPointerDown(e);
    EXPECT_FLOAT_EQ(knob->transform().rectTransform()->anchoredPosition().x, 4 + 20);
    // The callback gets the new value, once for each flip.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(WidgetsTest, FittersFollowTheScreen) {
    auto& screen = engine::Screen::Get();
    // A copy, while `screen` refers to the global object. It is written back at the end so that
    // later tests see the usual size.
    const auto saved = screen;
    // 3:4 gets a centred viewport of three quarters; 9:16 and taller the whole screen.
    screen.width = 960;
    // 960 by 1280 is 0.75 wide per unit of height, against 0.5625 for 9:16. The viewport width is
    // 0.5625 / 0.75 = 0.75, and centring leaves 0.125 on each side.
    screen.height = 1280;
    auto* cam = engine::GameObject::Create("camera");
    auto* camera = cam->AddComponent<engine::Camera>();
    auto* fit = cam->AddComponent<CameraAspectRatio>();
    EXPECT_NEAR(camera->rect().x, 0.125f, 1e-5);
    EXPECT_NEAR(camera->rect().width, 0.75f, 1e-5);
    // 720 by 1280 is exactly 9:16, the point from which the whole screen is used.
    screen.width = 720;
    fit->RescaleCamera();
    EXPECT_FLOAT_EQ(camera->rect().width, 1);

    // Without insets the anchors stay; with a notch of 60 and a bottom bar of 40 they fit.
    auto* plain = UIFactory::Fill("plain", &root->transform());
    plain->AddComponent<UISafeArea>();
    EXPECT_EQ(plain->transform().rectTransform()->anchorMax(), (engine::Vec2{1, 1}));
    // The area runs from 40 to 1220, which leaves the notch of 60 at the top. It is set before the
    // component is added, since the fitting happens then.
    screen.safeArea = {0, 40, 720, 1180};
    auto* safe = UIFactory::Fill("safe", &root->transform());
    safe->AddComponent<UISafeArea>();
    EXPECT_NEAR(safe->transform().rectTransform()->anchorMin().y, 40.f / 1280, 1e-6);
    // The top edge may reach 20 pixels into the notch: 1240 / 1280 is about 0.969. The bottom
    // inset is kept in full.
    EXPECT_NEAR(safe->transform().rectTransform()->anchorMax().y, (40.f + 1180 + 20) / 1280, 1e-6);
    screen = saved;
}

TEST_F(WidgetsTest, TheSpinnerTurnsOnPastAFullTurnAndStopsWhenHidden) {
    auto* ring = UIFactory::Rect("ring", &root->transform(), {40, 40});
    ring->AddComponent<UIContinuousRotation>()->rotationSpeed = 180;
    driver.Wait(3);
    // 180 degrees a second for 3 s make about 540. The angle is not wrapped at 360, so more than
    // 400 can be read back.
    EXPECT_GT(ring->transform().localEulerAngles().z, 400) << "turns beyond a full circle";
    ring->SetActive(false);
    // Read after hiding, so the later comparison covers only the time spent inactive.
    const float stopped = ring->transform().localEulerAngles().z;
    driver.Wait(1);
    EXPECT_FLOAT_EQ(ring->transform().localEulerAngles().z, stopped);
}

TEST_F(WidgetsTest, TheBubbleGrowsInAboveItsPoint) {
    auto* bubble = InGameBubbleMessage::Build(&root->transform());
    bubble->Show(1, 2, 0, "Hello");
    EXPECT_TRUE(bubble->gameObject().activeSelf());
    EXPECT_EQ(bubble->txtMsg->text(), "Hello");
    // The bubble stands 0.6 above the point it was given, y 2 here.
    EXPECT_NEAR(bubble->transform().position().y, 2.6f, 1e-3);
    // It starts at scale 0 in the same call that shows it, so it is never seen at full size before
    // growing.
    EXPECT_FLOAT_EQ(bubble->transform().localScale().x, 0);
    driver.Wait(0.5);
    EXPECT_NEAR(bubble->transform().localScale().x, 1, 1e-3);
    bubble->Hide();
    EXPECT_FALSE(bubble->gameObject().activeSelf());
}

} // namespace
} // namespace game
