/*
 * Checks the engine's timed visual effects by advancing an engine in fixed steps and comparing
 * what the components report with values worked out by hand. It covers sprite animation states,
 * particles drawn to an attractor, particle bursts and rates, and video clips. Tests that care
 * about endings subscribe a counter or a list to the component's signal, advance time, then
 * compare the count with the component's own state. Checks are placed on the exact step where
 * something ends, so adding or moving a step changes the expected numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleAttractor.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/VideoPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

// An eighth of a second is exact in binary, so sums of steps land exactly on 0.25, 0.5 or 1 s. A
// step such as 0.1 would drift, and checks made right at an edge could fall a step early or late.
constexpr double kStep = 0.125;

struct EffectsTest : ::testing::Test {
    // As a fixture member the engine exists before the test body creates objects and outlives the
    // subscriptions held in that body's locals.
    Engine engine{EngineOptions{.seed = 7}};
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Step(kStep);
        }
    }
};

TEST_F(EffectsTest, AnimatorStatesReportNormalisedTimeAndCompletion) {
    auto* hand = GameObject::Create("hand");
    hand->AddComponent<SpriteRenderer>();
    // Focus_Pointer lasts 0.5 s with two sprites, so each one holds for 0.25 s.
    auto* animator = hand->AddComponent<Animator>(
        std::vector<Animator::State>{{"Idle", 1, true, {}},
                                     {"Focus_Pointer", 0.5f, false, {"Img/Hand/0", "Img/Hand/1"}}},
        "Idle");
    std::vector<std::string> done;
    auto sub = animator->stateCompleted.Subscribe([&](const std::string& s) { done.push_back(s); });
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));

    ASSERT_TRUE(animator->Play("Focus_Pointer"));
    // The first sprite shows as soon as Play returns, before any step has run.
    EXPECT_EQ(hand->GetComponent<SpriteRenderer>()->sprite()->name, "0");
    // Two steps are 0.25 s of a 0.5 s state: normalised time 0.5, just where the second sprite
    // takes over.
    Frames(2);
    auto info = animator->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Focus_Pointer"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    EXPECT_EQ(hand->GetComponent<SpriteRenderer>()->sprite()->name, "1");
    Frames(2);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.f);
    Frames(4);
    EXPECT_EQ(done, (std::vector<std::string>{"Focus_Pointer"}))
        << "a state that does not loop ends once";
    // Normalised time is not clamped for a state that has ended: eight steps are 1 s, twice its
    // length.
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.f);

    animator->speed = 2;
    // Idle starts half-way through, and ten steps at double speed add 2.5, so normalised time
    // reaches exactly 3. That crosses the ends at 1, 2 and 3, and the three completions join the
    // one already in the list.
    animator->Play("Idle", 0.5f);
    Frames(10); // 0.5 + 2.5 s of normalised time at double speed
    EXPECT_EQ(done.size(), 1u + 3u);
    EXPECT_FALSE(animator->Play("Missing"));
}

TEST_F(EffectsTest, EveryEmittedParticleArrivesOnceAtTheAttractor) {
    auto* fx = GameObject::Create("fx");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->startLifetime = {0.2f, 0.4f}; // shorter than the flight: held particles must not die
    ps->startSpeed = {1, 3};
    auto* gauge = GameObject::Create("gauge");
    gauge->transform().SetPosition({5, 8, 0});
    auto* attractor = gauge->AddComponent<ParticleAttractor>();
    attractor->delay = 0.25f;
    // Delay and flight add up to 0.75 s, or six steps. The checks stand well to either side of
    // that: nothing after two steps, all twelve after ten.
    attractor->flightTime = 0.5f;
    attractor->AddSystem(ps);
    int arrivals = 0;
    auto sub = attractor->onAttracted.Subscribe([&] { ++arrivals; });

    ps->EmitAt({-2, 0, 0}, 12);
    EXPECT_EQ(ps->particleCount(), 12);
    Frames(2);
    EXPECT_EQ(arrivals, 0);
    Frames(8);
    EXPECT_EQ(arrivals, 12);
    EXPECT_EQ(ps->particleCount(), 0);
    // Further steps would raise the count if a delivered particle could be delivered again.
    Frames(10);
    EXPECT_EQ(arrivals, 12);

    // Particles still in flight when the system is cleared or the attractor goes away are
    // delivered, not lost.
    ps->Emit(5);
    // One step is shorter than the 0.25 s delay, so the five are still on their way when Clear is
    // called. They are counted without another step: 12 + 5 = 17.
    Frames(1);
    ps->Clear();
    EXPECT_EQ(arrivals, 17);
    ps->Emit(4);
    Frames(1);
    // Switching the attractor off hands over the four at once as well, giving 21.
    gauge->SetActive(false);
    EXPECT_EQ(arrivals, 21);
    ps->Emit(3);
    // Four steps are 0.5 s, longer than the longest lifetime of 0.4 s, so nothing is left to hold
    // these three alive.
    Frames(4);
    EXPECT_EQ(ps->particleCount(), 0) << "without an active attractor particles die of age";
    EXPECT_EQ(arrivals, 21);
}

TEST(EffectsTeardownTest, ShuttingDownDeliversNothing) {
    auto arrivals = std::make_shared<int>(0);
    Subscription sub; // outlives the engine, so the handler is still there at its teardown
    {
        // The inner scope destroys the engine at its closing brace, so the count is read after
        // teardown, when a late delivery would already have been added.
        Engine engine{EngineOptions{.seed = 7}};
        auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
        auto* attractor = GameObject::Create("gauge")->AddComponent<ParticleAttractor>();
        attractor->AddSystem(ps);
        sub = attractor->onAttracted.Subscribe([arrivals] { ++*arrivals; });
        ps->Emit(3);
        engine.Step(kStep);
    }
    EXPECT_EQ(*arrivals, 0);
}

TEST_F(EffectsTest, BurstsAndRateEmitWithinTheDuration) {
    auto* fx = GameObject::Create("fx");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->duration = 1;
    // Ten seconds outlast the whole test, so particle counts show what was emitted, with no deaths
    // to subtract.
    ps->startLifetime = {10, 10};
    // The second burst emits 5 particles in 2 cycles 0.25 s apart, at 0.5 and 0.75 s.
    ps->bursts = {{0, 10}, {0.5f, 5, 2, 0.25f}};
    ps->rateOverTime = 8;
    ps->gravityModifier = 1;
    ps->Play();
    // The burst at time 0 falls within the first step, and the rate adds 8 × 0.125 = 1 particle.
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 10 + 1);
    Frames(7); // 1 s: both burst cycles and 8 from the rate
    EXPECT_EQ(ps->particleCount(), 10 + 5 + 5 + 8);
    EXPECT_FALSE(ps->isEmitting());
    Frames(8);
    EXPECT_EQ(ps->particleCount(), 28);
    EXPECT_LT(ps->particles()[0].velocity.y, 0.f) << "gravity pulls down";

    ps->loop = true;
    ps->bursts = {{0, 3}};
    ps->rateOverTime = 0;
    // Without clearing, the 28 long-lived particles of the first run would still be counted.
    ps->Clear();
    ps->Play();
    Frames(24); // 3 s of a 1 s loop: bursts at 0, 1, 2 and 3
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(EffectsTest, VideoReportsItsEndOnceWhenPlayedThroughOrSkipped) {
    auto* go = GameObject::Create("video");
    auto* video = go->AddComponent<VideoPlayer>();
    video->SetClip("Tool_Scissors", 1.0f);
    int ends = 0;
    auto sub = video->loopPointReached.Subscribe([&](VideoPlayer&) { ++ends; });
    engine.time().timeScale = 0; // videos run on the real clock
    video->Play();
    // Seven steps are 0.875 s, just short of the 1 s clip; the next step lands exactly on its end.
    Frames(7);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(video->isPlaying());
    EXPECT_GT(RenderModule::Get().lastFrame().size(), 0u) << "the stand-in draws while playing";
    Frames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(video->isPlaying());
    Frames(8);
    EXPECT_EQ(ends, 1);

    video->Stop();
    video->Play();
    Frames(1);
    // Skipping raises the end signal at once, with most of the clip unplayed.
    video->Skip();
    EXPECT_EQ(ends, 2);
    video->Stop();
    video->Play();
    video->Stop();
    // Ten steps are longer than the clip, so an end still pending after Stop would show up here.
    Frames(10);
    EXPECT_EQ(ends, 2) << "stopping is not an end";
}

TEST_F(EffectsTest, AClipDrawnAsAStripOfFramesPlaysThemInTurnAndLoops) {
    // A strip of four 16-pixel frames, and a single picture.
    auto paint = [](std::string_view, Bitmap&) { return true; };
    // The frame count follows from the picture's shape: 64 by 16 holds four squares, while 32 by
    // 32 holds one. The painter draws nothing, since only the sizes matter here.
    Resources::RegisterPlaceholder("Video/strip", {.width = 64, .height = 16, .paint = paint});
    Resources::RegisterPlaceholder("Video/still", {.width = 32, .height = 32, .paint = paint});
    auto* go = GameObject::Create("video");
    auto* video = go->AddComponent<VideoPlayer>();
    video->isLooping = true;
    video->SetClip("strip", 1.0f);
    EXPECT_EQ(video->FrameCount(), 4);
    engine.time().timeScale = 0;
    video->Play();
    std::vector<int> frames;
    std::vector<float> sourceX;
    for (int i = 0; i < 10; ++i) {
        // The frame is read before the step, so the first entry is the state right after Play, at
        // time 0. The ninth entry is taken at exactly 1 s and is back on frame 0.
        frames.push_back(video->CurrentFrame());
        sourceX.push_back(video->FrameSource().x);
        Frames(1);
    }
    // 1/8 s a step over a clip of 1 s: two steps a frame, then again from the first.
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 0, 0}));
    // Each frame's source starts at its index times 16, so frame 3 begins at pixel 48.
    EXPECT_EQ(sourceX, (std::vector<float>{0, 0, 16, 16, 32, 32, 48, 48, 0, 0}));
    EXPECT_FLOAT_EQ(video->FrameSource().width, 16);
    EXPECT_TRUE(video->isPlaying());

    video->SetClip("still", 1.0f);
    EXPECT_EQ(video->FrameCount(), 1);
    EXPECT_FLOAT_EQ(video->FrameSource().width, 32) << "a single picture is drawn whole";
    video->ClearClip();
    EXPECT_EQ(video->FrameCount(), 0);
}

} // namespace
