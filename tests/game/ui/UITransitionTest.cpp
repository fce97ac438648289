/*
 * Checks the full-screen fade that covers the screen, runs a swap callback, uncovers and runs a
 * completion callback. Input is off from the call to Fade until completion, and the mask size
 * shows how far the cover has got. Normal runs are measured in unscaled time; the others interrupt
 * the fade, make its swap throw, or freeze game time. However a fade ends, it must complete, close
 * the view and give input back.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace game;
using namespace game::uitest;

namespace {

struct UITransitionTest : ScreensFixture {
    UITransition& transition() { return *views->transition; }
    // Unscaled, so it keeps counting when timeScale is 0.
    double now() { return engine.time().unscaledTime; }
    bool inputOn() { return engine::EventSystem::Get().inputEnabled(); }
};

TEST_F(UITransitionTest, FadeCoversRunsTheSwapAndUncovers) {
    auto* a = MakeView("a");
    a->OpenImmediate();
    double start = now();
    // A callback that never ran leaves -1, which fails the time checks below.
    double fadedAt = -1, completedAt = -1;
    transition().Fade(
        0.3f, [&] { fadedAt = now() - start; }, [&] { completedAt = now() - start; });
    EXPECT_FALSE(a->isOpen()) << "every other view closes first";
    EXPECT_TRUE(transition().isOpen());
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(driver.OpenScreenNames(), (std::vector<std::string>{"transition"}));
    // At 0.25 s the swap, due at about 0.5 s, has not run, so the mask must be part way: neither
    // shut nor fully open.
    driver.Wait(0.25);
    EXPECT_GT(transition().mask->sizeDelta().x, 0.f);
    EXPECT_LT(transition().mask->sizeDelta().x, UITransition::kOpenSize);

    // Brings the total to 1.45 s, just past the completion expected at 1.3 s.
    driver.Wait(1.2);
    EXPECT_NEAR(fadedAt, 0.5, 0.05);
    EXPECT_NEAR(completedAt, 1.3, 0.05);
    EXPECT_FALSE(transition().isOpen());
    EXPECT_TRUE(inputOn());
    EXPECT_FLOAT_EQ(transition().mask->sizeDelta().x, UITransition::kOpenSize);
}

TEST_F(UITransitionTest, ASecondFadeFinishesTheFirstAtOnce) {
    engine::LogCapture log;
    std::vector<std::string> steps;
    transition().Fade(
        0.3f, [&] { steps.push_back("fade 1"); }, [&] { steps.push_back("complete 1"); });
    // Before the swap at 0.5 s, so both callbacks of the first fade are still owed when the second
    // begins.
    driver.Wait(0.2);
    transition().Fade(
        0.3f, [&] { steps.push_back("fade 2"); }, [&] { steps.push_back("complete 2"); });
    EXPECT_EQ(steps, (std::vector<std::string>{"fade 1", "complete 1"}));
    EXPECT_TRUE(transition().isOpen());
    EXPECT_FALSE(inputOn());
    // Long enough to pass the real-time limit too, so a limit left running by the first fade would
    // show up in the log.
    driver.Wait(3.0);
    EXPECT_EQ(steps, (std::vector<std::string>{"fade 1", "complete 1", "fade 2", "complete 2"}));
    EXPECT_FALSE(log.Contains("timed out"));
    EXPECT_TRUE(inputOn());
}

TEST_F(UITransitionTest, AFailingSwapIsLoggedAndTheScreenUncovers) {
    engine::LogCapture log;
    bool completed = false;
    // The exception must stop inside the transition: it is logged, and the uncovering and the
    // completion callback still follow.
    transition().Fade(
        0.3f, [] { throw std::runtime_error("no board"); }, [&] { completed = true; });
    driver.Wait(1.5);
    EXPECT_TRUE(log.Contains("Error in onFade callback: no board"));
    EXPECT_TRUE(completed);
    EXPECT_FALSE(transition().isOpen());
    EXPECT_TRUE(inputOn());
}

TEST_F(UITransitionTest, AStalledFadeIsFinishedByItsRealTimeLimit) {
    engine::LogCapture log;
    bool completed = false;
    engine.time().timeScale = 0; // game time stands still, the limit runs on real time
    // The empty swap callback is allowed and is simply passed over.
    transition().Fade(0.3f, {}, [&] { completed = true; });
    // A running fade would have completed at 1.3 s, so nothing at 2.0 s shows it is stalled. The
    // limit then falls between 2.0 and 2.7 s.
    driver.Wait(2.0);
    EXPECT_FALSE(completed);
    driver.Wait(0.7);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(log.Contains("Fade transition timed out, forcing completion"));
    EXPECT_TRUE(log.Contains("Fade transition completed via timeout"));
    EXPECT_FALSE(transition().isOpen());
    EXPECT_TRUE(inputOn());
    // The forced end also has to put the mask back to full size, as the tween never got there.
    EXPECT_FLOAT_EQ(transition().mask->sizeDelta().x, UITransition::kOpenSize);
}

} // namespace
