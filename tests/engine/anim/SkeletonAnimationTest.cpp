/*
 * Checks skeleton animation playback by logging what a component signals while an engine advances
 * in fixed steps, then comparing the log with the exact lines and order expected. The fixture
 * registers a small skeleton with three animations, puts it on an object and turns start, end,
 * completion and timed events into strings. The tests then set, queue, replace and clear track
 * entries, and also cover skins, drawing, sorting inside a canvas and awaiting completion from a
 * coroutine. Starts are raised by a step and not by the call that sets the animation, which
 * decides where a test may clear the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonDataRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// Steps of 1/8 s add up exactly, so times at the edges compare equal.
constexpr double kStep = 0.125;

struct SkeletonTest : ::testing::Test {
    // Declared first, so the engine is running before the constructor creates objects and is the
    // last member destroyed.
    Engine engine{EngineOptions{.seed = 1}};
    SkeletonAnimation* skeleton = nullptr;
    std::vector<std::string> log;

    SkeletonTest() {
        SkeletonData pot;
        pot.name = "pot";
        pot.skins = {"gold", "co/CHA01"};
        pot.animations = {
            {"attack", 1.0f, {{"start", 0}, {"hit", 0.25f}, {"end", 1.0f}}},
            {"idle", 0.5f, {}},
            {"wow", 0.75f, {}},
        };
        // Registration has to come before the component is added, because the component finds its
        // data by name; an unregistered name gives an invalid component.
        SkeletonDataRegistry::Register(pot);
        auto* go = GameObject::Create("pot");
        skeleton = go->AddComponent<SkeletonAnimation>("pot");
        // Lines carry the track time in milliseconds at the moment of raising, not the event's own
        // time. An event at 0 raised by the first step is therefore logged as "start@125".
        subs += skeleton->onEvent.Subscribe([this](TrackEntry& e, const AnimationEvent& ev) {
            log.push_back(ev.name + "@" + std::to_string(static_cast<int>(e.trackTime() * 1000)));
        });
        subs += skeleton->onComplete.Subscribe([this](TrackEntry& e) {
            log.push_back("complete:" + e.animation().name + "@" +
                          std::to_string(static_cast<int>(e.trackTime() * 1000)));
        });
        // The colon tells these lines from the animation's own events, which are also called
        // "start" and "end" but are logged with an @.
        subs += skeleton->onStart.Subscribe(
            [this](TrackEntry& e) { log.push_back("start:" + e.animation().name); });
        subs += skeleton->onEnd.Subscribe(
            [this](TrackEntry& e) { log.push_back("end:" + e.animation().name); });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Step(kStep);
        }
    }
    // Declared last and so destroyed first: the handlers write to log through the fixture, and
    // must be gone before log and the engine are.
    SubscriptionSet subs;
};

using Lines = std::vector<std::string>;

TEST_F(SkeletonTest, EventsFireAtTheirTimesAndCompletionAfterTheDuration) {
    auto entry = skeleton->SetAnimation(0, "attack", false);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(skeleton->skeletonData()->FindAnimation("attack")->duration, 1.0f);
    // A single step raises both the entry's start and the event at time 0.
    Frames(1);
    EXPECT_EQ(log, (Lines{"start:attack", "start@125"}));
    Frames(1);
    EXPECT_EQ(log.back(), "hit@250");
    log.clear();
    // These five steps cover 0.375 to 0.875 s, where the animation has no events.
    Frames(5);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.front();
    Frames(1);
    // The event placed at the very end comes before the completion, both in the step that reaches
    // 1 s.
    EXPECT_EQ(log, (Lines{"end@1000", "complete:attack@1000"}));
    EXPECT_TRUE(entry->isComplete());
    log.clear();
    Frames(8);
    EXPECT_TRUE(log.empty()) << "a finished animation holds its last pose";
    // Animation time stays at the duration although another second has passed.
    EXPECT_EQ(entry->animationTime(), 1.0f);
}

TEST_F(SkeletonTest, LoopsKeepGoingAndTimeScalesApply) {
    struct Case {
        float componentScale;
        float entryScale;
        float engineScale;
        bool unscaled;
        int frames;
        int completions;
    } cases[] = {
        {1, 1, 1, false, 20, 2},                             // 2.5 s of a 1 s loop
        {2, 1, 1, false, 20, 5},                             // twice as fast
        {1, 0.5f, 1, false, 20, 1}, {1, 1, 0, false, 20, 0}, // paused game time
        {1, 1, 0, true, 20, 2},                              // unscaled time ignores the pause
    };
    for (const auto& c : cases) {
        // The scales multiply: 20 steps are 2.5 s, which becomes 5 s at component scale 2 and 1.25
        // s at entry scale 0.5. Whole seconds reached are the completions, so 5 and 1.
        skeleton->timeScale = c.componentScale;
        skeleton->unscaledTime = c.unscaled;
        engine.time().timeScale = c.engineScale;
        auto entry = skeleton->SetAnimation(0, "attack", true);
        entry->timeScale = c.entryScale;
        log.clear();
        Frames(c.frames);
        EXPECT_EQ(entry->completions(), c.completions) << c.componentScale << " " << c.entryScale;
        // A looping entry completes again and again without ending; it ends when it is replaced or
        // cleared.
        EXPECT_FALSE(entry->ended());
    }
    // The loop raises every event of every pass, including the one at the very end.
    skeleton->timeScale = 1;
    skeleton->unscaledTime = false;
    engine.time().timeScale = 1;
    skeleton->SetAnimation(0, "attack", true);
    // Clearing here drops the end of the replaced entry but keeps the new start, which is raised
    // by the first step.
    log.clear();
    Frames(17); // 2.125 s
    EXPECT_EQ(log,
              (Lines{"start:attack", "start@125", "hit@250", "end@1000", "complete:attack@1000",
                     "start@1000", "hit@1250", "end@2000", "complete:attack@2000", "start@2000"}));
}

TEST_F(SkeletonTest, QueuedAnimationsFollowAndEndTheirPredecessor) {
    auto attack = skeleton->SetAnimation(0, "attack", false);
    auto idle = skeleton->AddAnimation(0, "idle", true);
    auto wow = skeleton->AddAnimation(0, "wow", false, 0.25f); // 0.25 s after idle starts
    // Eight steps finish the 1 s attack, and the queued idle starts in that same step.
    Frames(8);
    EXPECT_EQ(skeleton->GetCurrent(0), idle);
    EXPECT_TRUE(attack->ended());
    EXPECT_TRUE(idle->started());
    // Two steps are 0.25 s, the delay given to wow, so it takes over although idle loops and is
    // only half-way through its 0.5 s.
    Frames(2);
    EXPECT_EQ(skeleton->GetCurrent(0), wow);

    // Replacing and clearing end what was playing and what was queued.
    skeleton->AddAnimation(0, "idle", true);
    log.clear();
    skeleton->SetAnimation(0, "attack", false);
    // The queued idle gets an end although it never started, so handlers can't assume that an end
    // follows a start. The new attack has no line yet because no step has run.
    EXPECT_EQ(log, (Lines{"end:wow", "end:idle"}));
    log.clear();
    skeleton->ClearTracks();
    EXPECT_EQ(log, (Lines{"end:attack"}));
    EXPECT_EQ(skeleton->GetCurrent(0), nullptr);

    // On an empty track the delay postpones the start.
    auto late = skeleton->AddAnimation(1, "idle", false, 0.5f);
    // The delay of 0.5 s is four steps, so the start is due on the fourth and not before.
    Frames(3);
    EXPECT_FALSE(late->started());
    Frames(1);
    EXPECT_TRUE(late->started());
}

TEST_F(SkeletonTest, HandlersMayReplaceTheAnimationOnCompletion) {
    auto attack = skeleton->SetAnimation(0, "attack", false);
    // This handler belongs to the one entry, unlike the component-wide signals of the fixture. It
    // replaces the track while the component is still raising the completion, so the update must
    // cope with its current entry changing under it.
    attack->OnComplete([this](TrackEntry&) { skeleton->SetAnimation(0, "idle", true); });
    Frames(8);
    auto idle = skeleton->GetCurrent(0);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->animation().name, "idle");
    EXPECT_TRUE(attack->ended());
    // Idle begins afresh after the swap, so four steps make exactly one pass of its 0.5 s.
    Frames(4);
    EXPECT_EQ(idle->completions(), 1);
}

TEST_F(SkeletonTest, UnknownNamesAreLoggedAndSkinsSwitch) {
    // The capture must exist before the failing call, or the message would be missed.
    LogCapture capture;
    EXPECT_EQ(skeleton->SetAnimation(0, "dance", true), nullptr);
    EXPECT_TRUE(
        capture.Contains("[SkeletonAnimation] skeleton \"pot\" has no animation \"dance\""));
    EXPECT_FALSE(skeleton->SetSkin("silver"));
    EXPECT_TRUE(skeleton->SetSkin("co/CHA01"));
    EXPECT_EQ(skeleton->skinName(), "co/CHA01");
    skeleton->initialSkinName = "gold";
    // Initialize puts the initial skin back in place of the one chosen by SetSkin.
    skeleton->Initialize();
    EXPECT_EQ(skeleton->skinName(), "gold");
    EXPECT_FALSE(GameObject::Create("x")->AddComponent<SkeletonAnimation>("nobody")->valid());
}

TEST_F(SkeletonTest, DrawsItsStandInThroughTheMainCamera) {
    auto* cam = GameObject::Create("cam");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    skeleton->SetAnimation(0, "wow", true);
    Frames(2);
    const auto& frame = RenderModule::Get().lastFrame();
    // The skeleton is the only thing drawn in this scene, so the frame holds a single command.
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_NE(frame.commands()[0].texture, nullptr);
    EXPECT_GT(frame.commands()[0].dest.width, 0);
    EXPECT_NE(skeleton->poseScale(), 1.f) << "the stand-in moves while it plays";
    // The setup pose applies at once, without another step.
    skeleton->SetToSetupPose();
    EXPECT_EQ(skeleton->poseScale(), 1.f);
}

// Stands for a UI canvas: anything that draws and sorts.
class FakeCanvas : public Component, public IDrawSource {
public:
    int sortingLayer() const override { return 4; }
    // An order well away from 0 makes an inherited value distinguishable from the default: the
    // skeleton inside must report 310 + 1.
    int sortingOrder() const override { return 310; }
    void CollectDraws(DrawList&) override {}
};

TEST_F(SkeletonTest, InsideACanvasItSortsJustOverTheCanvasUntilToldOtherwise) {
    auto* canvas = GameObject::CreateUI("canvas");
    canvas->AddComponent<FakeCanvas>();
    // The extra level shows that the canvas is found further up the hierarchy, not just on the
    // direct parent.
    auto* holder = GameObject::CreateUI("holder", &canvas->transform());
    auto* hand =
        GameObject::CreateUI("hand", &holder->transform())->AddComponent<SkeletonAnimation>("pot");
    EXPECT_EQ(hand->sortingLayer(), 4);
    EXPECT_EQ(hand->sortingOrder(), 311);
    hand->SetSortingOrder(5);
    EXPECT_EQ(hand->sortingOrder(), 5);
    EXPECT_EQ(skeleton->sortingOrder(), 0) << "world objects keep their own sorting";
}

} // namespace

namespace {

// The entry is taken by value so that the suspended coroutine keeps its own handle. The result is
// a plain pointer, so the caller's variable must outlive the wait. It becomes 1 for a completed
// entry and 0 for one that ended early; callers start it at -1 to tell that the wait is still on.
Task<void> AwaitCompletion(TrackEntryPtr entry, int* result) {
    *result = (co_await SkeletonAnimation::WaitForComplete(entry)) ? 1 : 0;
}

TEST_F(SkeletonTest, CompletionCanBeAwaited) {
    int completed = -1;
    AwaitCompletion(skeleton->SetAnimation(0, "wow", false), &completed).Forget();
    Frames(5);
    EXPECT_EQ(completed, -1);
    Frames(1); // 0.75 s
    EXPECT_EQ(completed, 1);

    int replaced = -1;
    AwaitCompletion(skeleton->SetAnimation(0, "attack", false), &replaced).Forget();
    Frames(1);
    // Replacing attack after 0.125 s ends it long before its completion at 1 s, so the waiter must
    // get 0.
    skeleton->SetAnimation(0, "idle", true);
    Frames(1);
    EXPECT_EQ(replaced, 0) << "an entry that ends early does not leave its waiter hanging";

    int destroyed = -1;
    AwaitCompletion(skeleton->SetAnimation(0, "attack", false), &destroyed).Forget();
    // The component is gone after this, so nothing below may use skeleton; the waiter still has to
    // be resumed, with 0.
    GameObject::Destroy(&skeleton->gameObject());
    Frames(2);
    EXPECT_EQ(destroyed, 0);
}

} // namespace
