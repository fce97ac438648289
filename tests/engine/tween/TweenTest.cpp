/*
 * Plays tweens on a stepped engine and checks the values they write, their timing, their callbacks
 * and when they end. A tween is created through Tweens, configured by chained calls on its handle,
 * and then advanced by engine.Step; the fixture's Seconds() turns a time into such steps.
 * TweenModule keeps the active tweens, while members of a sequence are counted as part of it.
 * Tests therefore create first, step next, and then compare positions, callback logs or the active
 * count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/task/Task.h"
#include "engine/task/Tasks.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenModule.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Times and values add up in floating point over several steps, so results are compared with this
// tolerance.
constexpr float kTol = 1e-3f;

// The member order matters: the object is created while the engine exists, and t refers to the
// transform of go.
struct TweenTest : ::testing::Test {
    Engine engine{EngineOptions{.seed = 1}};
    GameObject* go = GameObject::Create("thing");
    Transform& t = go->transform();
    // Steps of a tenth of a second keep the expected values round.
    void Seconds(double s) {
        // Rounding is needed because 0.3 / 0.1 comes out just below 3 in doubles, and a plain cast
        // would run two steps.
        int n = static_cast<int>(std::lround(s / 0.1));
        for (int i = 0; i < n; ++i) {
            engine.Step(0.1);
        }
    }
};

TEST(Easing, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The rows follow the usual curve formulas: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and
    // OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75. The Back curves leave the range 0 to 1, so InBack
    // goes below 0 and OutBack above 1.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 0.29289f},     {Ease::OutSine, 0.5f, 0.70711f},
        {Ease::InOutSine, 0.25f, 0.14645f}, {Ease::InCirc, 0.5f, 0.13397f},
        {Ease::OutCirc, 0.5f, 0.86603f},    {Ease::InOutCirc, 0.25f, 0.06699f},
        {Ease::OutBack, 0.5f, 1.08770f},    {Ease::InBack, 0.5f, -0.08770f},
        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-4f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
    // Whatever its shape, a curve has to start at 0 and end at 1. The loop counts on InOutBounce
    // having the highest value; an ease placed after it would not be checked.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(Easing::Evaluate(static_cast<Ease>(e), 0), 0, 1e-5f) << e;
        EXPECT_NEAR(Easing::Evaluate(static_cast<Ease>(e), 1), 1, 1e-5f) << e;
    }
    // The elastic amplitude rides on the overshoot argument; 1 is the plain curve.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 0.1f, 1.f), 1.25f, 1e-4f);
    // A larger overshoot swings further past the end.
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.6f, 3.f), Easing::Evaluate(Ease::OutBack, 0.6f));
}

TEST_F(TweenTest, ValueFollowsItsEaseAndStartsAfterTheDelay) {
    // The end value 10 is absolute, and the distance is measured from wherever the object is when
    // the delay ends. From 2 that leaves 8 units, and InQuad at half time has covered a quarter of
    // them: 2 + 8 * 0.25 = 4.
    Tweens::LocalMoveX(t, 10, 1).SetEase(Ease::InQuad).SetDelay(0.5f);
    Seconds(0.3);
    t.SetLocalPosition({2, 0, 0}); // read as the start once the delay is over
    Seconds(0.2);
    EXPECT_NEAR(t.localPosition().x, 2, kTol);
    Seconds(0.5);
    EXPECT_NEAR(t.localPosition().x, 2 + 8 * 0.25f, kTol);
    Seconds(0.5);
    EXPECT_NEAR(t.localPosition().x, 10, kTol);
}

TEST_F(TweenTest, SequenceTimingWithJoinInsertAndCallbacks) {
    auto* other = GameObject::Create("other");
    float value = 0;
    std::vector<std::string> calls;
    auto seq = Tweens::Sequence();
    // Append starts at the current end of the sequence, Join starts together with the tween
    // appended before it, and Insert takes a fixed time. So x moves from 0 to 1 s, the scale from
    // 0 to 0.5 s, y from 1 to 2 s and value from 0.25 to 0.75 s. The interval then stretches the
    // whole to 2.5 s.
    seq.AppendCallback([&] { calls.push_back("begin"); })
        .Append(Tweens::LocalMoveX(t, 10, 1).SetEase(Ease::Linear))
        .Join(Tweens::ScaleX(t, 2, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveY(t, 10, 1).SetEase(Ease::Linear))
        .Insert(0.25f, Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.f, 0.5f)
                           .SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .InsertCallback(1.5f, [&] { calls.push_back("mid"); })
        .AppendCallback([&] { calls.push_back("end"); })
        .OnComplete([&] { calls.push_back("complete"); });
    // This tween stands outside the sequence, which makes the active count two.
    Tweens::LocalMove(other->transform(), {1, 1, 0}, 1);
    EXPECT_DOUBLE_EQ(seq.FullDuration(), 2.5);
    EXPECT_EQ(TweenModule::Get().activeCount(), 2u) << "members play inside the sequence";

    // At 0.5 s x is halfway, the scale has finished, and value has run 0.25 of its 0.5 s.
    Seconds(0.5);
    EXPECT_NEAR(t.localPosition().x, 5, kTol);
    EXPECT_NEAR(t.localScale().x, 2, kTol);
    EXPECT_NEAR(value, 0.5f, kTol);
    EXPECT_NEAR(t.localPosition().y, 0, kTol);
    Seconds(1.0);
    EXPECT_NEAR(t.localPosition().x, 10, kTol);
    EXPECT_NEAR(t.localPosition().y, 5, kTol);
    EXPECT_NEAR(value, 1, kTol);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "mid"}));
    // The callback appended at the very end still runs before OnComplete.
    Seconds(1.0);
    EXPECT_NEAR(t.localPosition().y, 10, kTol);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "mid", "end", "complete"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceLoopsRewindOrPlayBackwards) {
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Both passes need the same start, because the tweens take their starting values from the
        // object.
        t.SetLocalPosition({});
        t.SetLocalScale({1, 1, 1});
        int cues = 0;
        auto seq = Tweens::Sequence();
        seq.Append(Tweens::LocalMoveX(t, 4, 0.5f).SetEase(Ease::Linear))
            .Append(Tweens::ScaleX(t, 3, 0.5f).SetEase(Ease::Linear))
            .InsertCallback(0.75f, [&] { ++cues; })
            .SetLoops(2, type);
        // One loop lasts 1 s, so this is 0.3 s into the second. Restart has x at 0.3 / 0.5 = 0.6
        // of its way again. Yoyo plays from the end, so the scale has gone back 0.6 of its 2 units
        // while x has not begun to return.
        Seconds(1.3);
        if (type == LoopType::Restart) {
            EXPECT_NEAR(t.localPosition().x, 4 * 0.6f, kTol) << "the second loop starts over";
            EXPECT_NEAR(t.localScale().x, 1, kTol);
        } else {
            EXPECT_NEAR(t.localPosition().x, 4, kTol) << "the second loop runs backwards";
            EXPECT_NEAR(t.localScale().x, 3 - 2 * 0.6f, kTol);
        }
        Seconds(0.8);
        EXPECT_FALSE(seq.IsActive());
        // The callback fires once in each loop, also in the one that Yoyo plays backwards.
        EXPECT_EQ(cues, 2);
        if (type == LoopType::Restart) {
            EXPECT_NEAR(t.localPosition().x, 4, kTol);
            EXPECT_NEAR(t.localScale().x, 3, kTol);
        } else {
            EXPECT_NEAR(t.localPosition().x, 0, kTol);
            EXPECT_NEAR(t.localScale().x, 1, kTol);
        }
    }
}

TEST_F(TweenTest, LoopsEndWhereTheirTypeSays) {
    struct Case {
        int loops;
        LoopType type;
        float end;
    };
    // An even number of Yoyo loops ends at the start and an odd number at the target. Incremental
    // begins each loop where the last one ended, so three loops of 4 units reach 12.
    const Case cases[] = {
        {2, LoopType::Yoyo, 0}, {3, LoopType::Yoyo, 4},         {2, LoopType::Restart, 4},
        {1, LoopType::Yoyo, 4}, {3, LoopType::Incremental, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.loops << " loops of type " << static_cast<int>(c.type));
        t.SetLocalPosition({});
        int steps = 0;
        auto h = Tweens::LocalMoveX(t, 4, 0.5f).SetLoops(c.loops, c.type).OnStepComplete([&] {
            ++steps;
        });
        // The extra 0.2 s runs past the end, which would expose a further loop or step callback.
        Seconds(0.5 * c.loops + 0.2);
        EXPECT_NEAR(t.localPosition().x, c.end, kTol);
        EXPECT_EQ(steps, c.loops);
        EXPECT_FALSE(h.IsActive());
    }

    // Endless yoyo keeps swinging; completing it ends the loop it is in.
    t.SetLocalPosition({});
    auto endless =
        Tweens::LocalMoveX(t, 4, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // 10.7 s are 21 full loops of 0.5 s plus 0.2 s, so x has gone 0.2 / 0.5 = 0.4 of the way back.
    Seconds(10.7);
    EXPECT_TRUE(endless.IsActive());
    EXPECT_NEAR(t.localPosition().x, 4 - 4 * 0.4f, kTol); // loop 21 runs backwards
    // The running loop goes backwards, so its end is 0 and not the target 4.
    endless.Complete();
    EXPECT_NEAR(t.localPosition().x, 0, kTol);
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenTest, KillAndCompleteRunTheRightCallbacks) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*act)(TweenHandle&);
        std::string calls;
        float value;
    };
    // A plain kill leaves x where 0.2 s brought it, at 2, and skips OnComplete. Completing jumps
    // to 10 first, and OnKill runs last in all three cases.
    const Case cases[] = {
        {"kill", [](TweenHandle& h) { h.Kill(); }, "start kill ", 2},
        {"kill completing", [](TweenHandle& h) { h.Kill(true); }, "start complete kill ", 10},
        {"complete", [](TweenHandle& h) { h.Complete(); }, "start complete kill ", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.SetLocalPosition({});
        std::string calls;
        auto h = Tweens::LocalMoveX(t, 10, 1).SetEase(Ease::Linear);
        h.OnStart([&] { calls += "start "; }).OnComplete([&] { calls += "complete "; }).OnKill([&] {
            calls += "kill ";
        });
        Seconds(0.2);
        c.act(h);
        EXPECT_EQ(calls, c.calls);
        EXPECT_NEAR(t.localPosition().x, c.value, kTol);
        EXPECT_FALSE(h.IsActive());
        Seconds(1);
        EXPECT_EQ(calls, c.calls) << "nothing runs after the end";
        h.Kill(true); // a dead handle is harmless
        // Settings made through a dead handle are ignored too, so the late callback must not
        // appear in the log.
        h.SetEase(Ease::OutBack).OnComplete([&] { calls += "late "; });
        EXPECT_EQ(calls, c.calls);
    }

    // Completing before the first update still starts the tween.
    std::string calls;
    Tweens::Scale(t, 3, 1)
        .OnStart([&] { calls += "start "; })
        .OnComplete([&] { calls += "complete "; })
        .Complete();
    // The log has no kill entry because this tween was given no OnKill.
    EXPECT_EQ(calls, "start complete ");
    EXPECT_NEAR(t.localScale().x, 3, kTol);
}

TEST_F(TweenTest, KillByTargetReachesEveryTweenOfIt) {
    auto* ui = GameObject::CreateUI("panel");
    auto* rect = ui->GetComponent<RectTransform>();
    auto* other = GameObject::Create("other");
    float alpha = 1;
    DOMove(t, {5, 5, 0}, 1);
    DOScale(t, 2, 1);
    Tweens::Move(other->transform(), {5, 5, 0}, 1);
    Tweens::AnchorPos(*rect, {10, 0}, 1);
    Tweens::SizeDelta(*rect, {10, 10}, 1);
    // The leading argument names the target, so a tween of a plain variable can be found and
    // killed along with the panel.
    Tweens::To(
        *rect, [&] { return alpha; }, [&](float a) { alpha = a; }, 0.f, 1);
    EXPECT_EQ(DOKill(t), 2);
    EXPECT_EQ(Tweens::Kill(ui), 3) << "a UI object's rect, transform and object are one target";
    // The first kill already removed both tweens of t, so nothing is left to count.
    EXPECT_EQ(Tweens::Kill(&t), 0);
    // Completing is counted per tween like killing, but it writes the end value, even though no
    // frame has run yet.
    EXPECT_EQ(Tweens::Complete(&other->transform()), 1);
    EXPECT_EQ(other->transform().position(), (Vec3{5, 5, 0}));
    Seconds(0.5);
    EXPECT_EQ(TweenModule::Get().activeCount(), 0u);
    // Its tweens were killed before a first update, so they never wrote to the transform.
    EXPECT_EQ(t.position(), Vec3{});
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
    auto* doomed = GameObject::Create("doomed");
    float value = 0;
    std::string calls;
    auto own = Tweens::LocalMoveX(doomed->transform(), 10, 1)
                   .OnComplete([&] { calls += "c"; })
                   .OnKill([&] { calls += "k"; });
    // The value belongs to no object; passing doomed as the target is what ends this tween along
    // with it.
    auto linked = Tweens::To(
        *doomed, [&] { return value; }, [&](float v) { value = v; }, 1.f, 1);
    auto seq = Tweens::Sequence();
    seq.Append(Tweens::Scale(doomed->transform(), 2, 0.5f)).Append(Tweens::LocalMoveX(t, 4, 0.5f));
    Seconds(0.2);
    GameObject::Destroy(doomed);
    Seconds(0.2);
    EXPECT_FALSE(own.IsActive());
    EXPECT_FALSE(linked.IsActive());
    // Destruction counts neither as completion nor as a kill, so neither callback may run.
    EXPECT_EQ(calls, "");
    EXPECT_TRUE(seq.IsActive()) << "the rest of a sequence plays on";
    // The total is now 1.2 s, past the 1 s at which the second member of the sequence ends.
    Seconds(0.8);
    EXPECT_NEAR(t.localPosition().x, 4, kTol);
}

TEST_F(TweenTest, ClocksSpeedAndRotationModes) {
    // A scale of 0 freezes tweens on game time, while the one set to TimeKind::Real goes on with
    // the step length.
    engine.time().timeScale = 0;
    auto* b = GameObject::Create("b");
    Tweens::LocalMoveX(t, 10, 1).SetEase(Ease::Linear);
    Tweens::LocalMoveX(b->transform(), 10, 1).SetEase(Ease::Linear).SetUpdate(TimeKind::Real);
    Seconds(0.5);
    EXPECT_NEAR(t.localPosition().x, 0, kTol);
    EXPECT_NEAR(b->transform().localPosition().x, 5, kTol);
    engine.time().timeScale = 1;
    // The frozen tween on t and the half-finished one on b would otherwise go on moving the
    // objects used below.
    Tweens::KillAll();

    b->transform().SetLocalPosition({});
    // With SetSpeedBased the 5 is units per second and not a duration, so 10 units take 2 s.
    auto fast = Tweens::LocalMoveX(b->transform(), 10, 5).SetSpeedBased().SetEase(Ease::Linear);
    Seconds(1);
    EXPECT_NEAR(b->transform().localPosition().x, 5, kTol) << "5 units per second";
    EXPECT_NEAR(fast.FullDuration(), 2, kTol);
    // Completing a speed-based tween before it started still reaches the end.
    Tweens::LocalMoveY(b->transform(), 100, 5).SetSpeedBased().Complete();
    EXPECT_NEAR(b->transform().localPosition().y, 100, kTol);

    struct Case {
        RotateMode mode;
        float to;
        float half;
        float end;
    };
    // The start is 350 degrees. Shortest adds 20 to reach 10 and reads 370 at the end, since the
    // angle is not wrapped. Beyond360 takes the number literally and turns back by 340, passing
    // 180. LocalAxisAdd turns by 10 more, to 360.
    const Case cases[] = {
        {RotateMode::Shortest, 10, 360, 370},
        {RotateMode::Beyond360, 10, 180, 10},
        {RotateMode::LocalAxisAdd, 10, 355, 360},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        t.SetLocalEulerAngles({0, 0, 350});
        Tweens::LocalRotate(t, {0, 0, c.to}, 1, c.mode).SetEase(Ease::Linear);
        Seconds(0.5);
        EXPECT_NEAR(t.localEulerAngles().z, c.half, kTol);
        Seconds(0.6);
        EXPECT_NEAR(t.localEulerAngles().z, c.end, kTol);
    }
}

TEST_F(TweenTest, PathsAndPunches) {
    t.SetPosition({0, 0, 0});
    const std::vector<Vec3> points{{5, 5, 0}, {10, 0, 1}};
    auto path = Tweens::Path(t, points, 1).SetEase(Ease::Linear);
    // Starts far above a possible distance so that the first update replaces it. Positions are
    // sampled once a frame, about a tenth of the path apart, so the test asks for a near pass and
    // not an exact hit.
    float closest = 1e9f;
    path.OnUpdate([&] { closest = std::min(closest, Vec3::Distance(t.position(), points[0])); });
    Seconds(1.1);
    EXPECT_LT(closest, 0.3f) << "the curve passes through its way points";
    // The last update has to land exactly on the final point, hence no tolerance.
    EXPECT_EQ(t.position(), points[1]);

    t.SetPosition({0, 0, 0});
    // The path is 6 units long, so at 3 units a second it takes 2 s and is at 3 after the first
    // second.
    auto even = Tweens::Path(t, {{3, 0, 0}, {6, 0, 0}}, 3).SetSpeedBased().SetEase(Ease::Linear);
    Seconds(1);
    EXPECT_NEAR(t.position().x, 3, 0.05f) << "a speed-based path moves evenly";
    Seconds(1.1);
    EXPECT_FALSE(even.IsActive());

    t.SetLocalScale({1, 1, 1});
    float peak = 1;
    // The peak is recorded on updates because the scale is back at 1 once the punch is over. It
    // must come close to the full swing of 0.5.
    Tweens::PunchScale(t, {0.5f, 0.5f, 0}, 1, 4).OnUpdate([&] {
        peak = std::max(peak, t.localScale().x);
    });
    Seconds(1.1);
    EXPECT_GT(peak, 1.3f);
    EXPECT_EQ(t.localScale(), (Vec3{1, 1, 1})) << "a punch settles where it began";
}

TEST_F(TweenTest, TasksAwaitTweensAndCapacityIsOnlyAReserve) {
    bool done = false;
    double at = 0;
    auto h = Tweens::LocalMoveX(t, 1, 0.5f);
    // The coroutine reaches its captures through this lambda object, so body has to outlive the
    // running task; a temporary lambda would leave it with dangling references.
    auto body = [&]() -> Task<> {
        auto finished = h.WaitForCompletion();
        // The awaited result becomes done, so the check below needs both a resumed task and a
        // result of true.
        done = co_await finished;
        at = engine.time().time;
    };
    auto task = body();
    task.Start();
    Seconds(0.4);
    EXPECT_FALSE(done);
    Seconds(0.1);
    EXPECT_TRUE(done);
    EXPECT_NEAR(at, 0.5, kTol) << "resumed in the frame the tween ended";

    Tweens::SetCapacity(500, 125);
    EXPECT_GE(TweenModule::Get().capacity(), 625u);
    // 700 tweens go beyond the requested 500 + 125. The vector gets its full size up front because
    // the tweens keep references to its elements, which growing it could invalidate.
    std::vector<float> values(700, 0.f);
    for (auto& v : values) {
        Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.f, 0.2f);
    }
    Seconds(0.3);
    for (float v : values) {
        // A fatal check stops at the first wrong value and avoids hundreds of repeated failures.
        ASSERT_NEAR(v, 1, kTol);
    }
}

} // namespace
