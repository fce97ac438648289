/*
 * Steps an engine by hand and checks when coroutine tasks resume, how they end and where their
 * errors go. A test builds tasks, starts them, steps a known number of 1/60 s frames and compares
 * the flags, counters or frame numbers that the coroutines wrote. Tasks are lazy: Start runs a
 * body up to its first unfinished wait, and later frames carry it on. Coroutines write to the
 * test's locals by reference, so these locals and any capturing lambda have to outlive the tasks
 * that use them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/OperationCanceled.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"
#include "engine/task/TaskScheduler.h"
#include "engine/task/Tasks.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Marks when the coroutine frame that holds it is destroyed.
struct Sentinel {
    std::shared_ptr<bool> destroyed;
    ~Sentinel() { *destroyed = true; }
};

struct TaskTest : ::testing::Test {
    Engine engine{EngineOptions{.fixedDeltaTime = 1.f / 60.f, .seed = 1}};
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Step(kFrame);
        }
    }
    int64_t frame() { return engine.time().frameCount; }
};

// Marks where the component phases fall in a shared list, so that task resumes can be ordered
// against them. The list is held by reference and must outlive the component's last update.
class Journal : public Component {
public:
    explicit Journal(std::vector<std::string>& out) : out_(out) {}

protected:
    void Update() override { out_.push_back("Update"); }
    void LateUpdate() override { out_.push_back("LateUpdate"); }

private:
    std::vector<std::string>& out_;
};

// An owner whose tasks count frames until it goes away.
class Counter : public Component {
public:
    int ticks = 0;
    std::shared_ptr<bool> childGone = std::make_shared<bool>(false);
    Task<> Child() {
        // A local of the coroutine, destroyed with its frame. The loop has no exit, so the flag is
        // set when the frame is destroyed from outside.
        Sentinel s{childGone};
        for (;;) {
            co_await Tasks::NextFrame();
        }
    }
    Task<> Loop() {
        // The child's handle lives in Loop's frame, so destroying that frame destroys the child as
        // well. It is started rather than awaited, and both loops run side by side.
        Task<> child = Child();
        child.Start();
        for (;;) {
            co_await Tasks::NextFrame();
            ++ticks;
        }
    }
};

TEST_F(TaskTest, WaitsResumeInFramePhaseOrderAndNeverInsideTheCall) {
    std::vector<std::string> journal;
    GameObject::Create("j")->AddComponent<Journal>(journal);
    Frames(1);
    journal.clear();

    // wait and name are parameters by value, kept in the coroutine frame across the suspension.
    // journal is reached through the closure, so record must stay alive until its tasks finish.
    auto record = [&](Wait wait, std::string name) -> Task<> {
        co_await std::move(wait);
        journal.push_back(name);
    };
    std::vector<Task<>> tasks;
    // Started in an order unlike the expected one, so the result shows that the phase decides and
    // not the start order.
    tasks.push_back(record(Tasks::EndOfFrame(), "EndOfFrame"));
    tasks.push_back(record(Tasks::NextFrame(), "NextFrame"));
    tasks.push_back(record(Tasks::NextFixedUpdate(), "FixedStep"));
    tasks.push_back(record(Tasks::Delay(0), "Delay0"));
    for (auto& t : tasks) {
        t.Start();
    }
    EXPECT_TRUE(journal.empty());
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"FixedStep", "Update", "NextFrame", "Delay0",
                                                 "LateUpdate", "EndOfFrame"}));
    for (auto& t : tasks) {
        EXPECT_TRUE(t.IsCompleted());
    }

    // A task that waits again while being resumed continues one frame later, not at once.
    int resumes = 0;
    auto body = [&]() -> Task<> {
        for (;;) {
            // One round takes two frames: this wait ends in frame 1, the two below at the ends of
            // frames 1 and 2, and the next round begins in frame 3. The count rises in frames 1,
            // 3, 5.
            co_await Tasks::NextFrame();
            ++resumes;
            co_await Tasks::EndOfFrame();
            co_await Tasks::EndOfFrame();
        }
    };
    auto loop = body();
    loop.Start();
    Frames(3);
    // Resumed in the first frame's update, then its end of frame; the second end-of-frame
    // wait belongs to the next frame, so the third frame resumes it again.
    EXPECT_EQ(resumes, 2);
}

TEST_F(TaskTest, DelaysRunOnTheirClock) {
    engine.time().timeScale = 0;
    auto watch = [this](Wait wait, int64_t& doneAt) -> Task<> {
        co_await std::move(wait);
        doneAt = frame();
    };
    int64_t game = -1, real = -1, realMs = -1, scaledMs = -1;
    std::vector<Task<>> tasks;
    tasks.push_back(watch(Tasks::Delay(0.5), game));
    tasks.push_back(watch(Tasks::Delay(0.5, TimeKind::Real), real));
    tasks.push_back(watch(Tasks::DelayMs(250, TimeKind::Real), realMs));
    tasks.push_back(watch(Tasks::DelayMs(250), scaledMs));
    for (auto& t : tasks) {
        t.Start();
    }
    Frames(60);
    EXPECT_EQ(real, 30);
    EXPECT_EQ(realMs, 15);
    EXPECT_EQ(game, -1) << "game time stands still at time scale 0";
    EXPECT_EQ(scaledMs, -1);
    engine.time().timeScale = 2;
    // From here a frame adds 2/60 s of game time. 0.5 s takes 15 frames, and 60 + 15 = 75. 0.25 s
    // takes 7.5, rounded up to 8, which gives 68.
    Frames(15);
    EXPECT_EQ(game, 75);
    EXPECT_EQ(scaledMs, 68);
}

TEST_F(TaskTest, CancelledWaitsReturnFalseOnTheNextPass) {
    using Factory = Wait (*)(CancellationToken);
    // Captureless lambdas convert to plain function pointers, so one loop covers several kinds of
    // wait. The first three would be due in the next frame anyway, while the 10 s delay and the
    // condition that stays false would not; all of them must report the cancellation.
    const std::vector<std::pair<const char*, Factory>> cases = {
        {"NextFrame", [](CancellationToken t) { return Tasks::NextFrame(t); }},
        {"EndOfFrame", [](CancellationToken t) { return Tasks::EndOfFrame(t); }},
        {"FixedStep", [](CancellationToken t) { return Tasks::NextFixedUpdate(t); }},
        {"Delay", [](CancellationToken t) { return Tasks::Delay(10, TimeKind::Game, t); }},
        {"Until", [](CancellationToken t) { return Tasks::WaitUntil([] { return false; }, t); }},
    };
    for (auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        CancellationTokenSource source;
        // Stays empty until the coroutine goes on, which keeps "not resumed yet" apart from
        // "resumed with false".
        std::optional<bool> result;
        auto body = [&]() -> Task<> { result = co_await make(source.Token()); };
        auto task = body();
        task.Start();
        source.Cancel();
        EXPECT_FALSE(result.has_value()) << "cancelling resumes nothing inside the call";
        Frames(1);
        ASSERT_TRUE(result.has_value());
        EXPECT_FALSE(*result) << "a cancelled wait reports it even when it is also due";
    }

    // An already cancelled token does not suspend at all.
    CancellationTokenSource done;
    done.Cancel();
    bool ran = true;
    auto body = [&]() -> Task<> { ran = co_await Tasks::Delay(5, TimeKind::Game, done.Token()); };
    auto immediate = body();
    immediate.Start();
    EXPECT_TRUE(immediate.IsCompleted());
    EXPECT_FALSE(ran);
}

TEST_F(TaskTest, LinkedAndDelayedSourcesCancel) {
    CancellationTokenSource a, b;
    auto linked = CancellationTokenSource::CreateLinkedTokenSource({a.Token(), b.Token()});
    EXPECT_FALSE(linked.IsCancellationRequested());
    // Cancelling one source reaches the linked one at once, without a frame, and does not travel
    // back to the other source.
    b.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_FALSE(a.IsCancellationRequested());

    engine.time().timeScale = 0;
    CancellationTokenSource real, game;
    real.CancelAfter(0.5, TimeKind::Real);
    game.CancelAfter(0.5, TimeKind::Game);
    auto viaReal = CancellationTokenSource::CreateLinkedTokenSource({real.Token()});
    // 0.5 s is 30 frames: 29 are too few and one more is enough. The game-time source stays
    // uncancelled because the scale is 0.
    Frames(29);
    EXPECT_FALSE(real.IsCancellationRequested());
    Frames(1);
    EXPECT_TRUE(real.IsCancellationRequested());
    EXPECT_TRUE(viaReal.IsCancellationRequested());
    EXPECT_FALSE(game.IsCancellationRequested());

    int called = 0;
    auto sub = a.Token().Register([&] { ++called; });
    a.Cancel();
    a.Cancel();
    EXPECT_EQ(called, 1);
}

TEST_F(TaskTest, WhenAnyReportsTheFirstAndEndsOrKeepsTheRest) {
    for (WhenAnyRest rest : {WhenAnyRest::Cancel, WhenAnyRest::Keep}) {
        auto slowGone = std::make_shared<bool>(false);
        bool slowFinished = false;
        auto slow = [&](std::shared_ptr<bool> gone) -> Task<> {
            Sentinel s{gone};
            co_await Tasks::Delay(1.0);
            slowFinished = true;
        };
        int winner = -1;
        auto body = [&]() -> Task<> {
            // The result is the winner's position among the tasks, counted from 0, so the 0.2 s
            // delay is 1.
            winner = co_await Tasks::WhenAny(rest, slow(slowGone), Tasks::Delay(0.2));
        };
        auto race = body();
        race.Start();
        Frames(12);
        EXPECT_EQ(winner, 1);
        EXPECT_EQ(*slowGone, rest == WhenAnyRest::Cancel);
        // Now 72 frames in, past the 60 that the 1.0 s delay takes. A kept task finishes although
        // the race was over at frame 12; a cancelled one was destroyed then and leaves
        // slowFinished false.
        Frames(60);
        EXPECT_EQ(slowFinished, rest == WhenAnyRest::Keep);
    }
}

TEST_F(TaskTest, TimeoutRacesATaskAgainstADelay) {
    auto after = [](double s, int value) -> Task<int> {
        co_await Tasks::Delay(s);
        co_return value;
    };
    std::optional<int> fast, slow;
    bool untilInTime = true;
    bool flag = false;
    auto body = [&]() -> Task<> {
        // For a task with a value the result is an optional, empty on a timeout. For one without a
        // value, as in the third call, it is a bool.
        fast = co_await Tasks::Timeout(after(0.1, 7), 0.5);
        slow = co_await Tasks::Timeout(after(2.0, 8), 0.5);
        untilInTime = co_await Tasks::Timeout(Tasks::AsTask(Tasks::WaitUntil([&] { return flag; })),
                                              0.25, TimeKind::Real);
    };
    auto run = body();
    run.Start();
    Frames(200);
    // Checked first because slow starts out empty: only a completed run shows that the second
    // Timeout assigned it.
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(fast, 7);
    EXPECT_EQ(slow, std::nullopt);
    EXPECT_FALSE(untilInTime);
}

TEST_F(TaskTest, WhenAllWaitsForEveryTaskAndRethrowsTheFirstError) {
    auto after = [](double s, bool fail) -> Task<> {
        co_await Tasks::Delay(s);
        if (fail) {
            throw std::runtime_error("failed");
        }
    };
    auto all = Tasks::WhenAll(after(0.1, false), after(0.3, false));
    all.Start();
    // The delays take 6 and 18 frames, so frame 10 falls between them and frame 20 lies beyond
    // both.
    Frames(10);
    EXPECT_FALSE(all.IsCompleted());
    Frames(10);
    EXPECT_TRUE(all.IsCompleted());
    EXPECT_FALSE(all.IsFaulted());

    // The first task throws at frame 6. The error is held until the second ends at frame 18, and
    // Result then rethrows it.
    auto failing = Tasks::WhenAll(after(0.1, true), after(0.3, false));
    failing.Start();
    Frames(10);
    EXPECT_FALSE(failing.IsCompleted()) << "the others are still awaited";
    Frames(10);
    EXPECT_THROW(failing.Result(), std::runtime_error);
}

TEST_F(TaskTest, ResultsErrorsAndCompletionCallbacks) {
    // The lambda captures nothing and v is kept in the coroutine frame, so the temporary closure
    // may go away while the task is still waiting.
    auto value = [](int v) -> Task<int> {
        co_await Tasks::NextFrame();
        co_return v * 2;
    }(21);
    int seen = 0;
    value.OnCompleted([&] { seen = value.Result(); });
    EXPECT_FALSE(value.IsStarted()) << "tasks are lazy";
    value.Start();
    EXPECT_THROW(value.Result(), std::logic_error);
    Frames(1);
    EXPECT_EQ(value.Result(), 42);
    EXPECT_EQ(seen, 42);

    auto nested = [](Task<int> inner) -> Task<int> { co_return co_await std::move(inner) + 1; };
    // The inner task does not suspend, so Start runs the whole chain and 1 + 1 is ready without a
    // frame.
    auto outer = nested([]() -> Task<int> { co_return 1; }());
    outer.Start();
    EXPECT_EQ(outer.Result(), 2);

    LogCapture log;
    []() -> Task<> {
        co_await Tasks::NextFrame();
        throw std::runtime_error("boom");
    }()
                .Forget();
    Frames(1);
    EXPECT_TRUE(log.Contains("[Task] a task ended with an error: boom"));
}

TEST_F(TaskTest, TasksEndWithTheirOwner) {
    auto* go = GameObject::Create("owner");
    auto* counter = go->AddComponent<Counter>();
    StartTask(*counter, counter->Loop());
    auto gone = counter->childGone;
    Frames(3);
    EXPECT_EQ(counter->ticks, 3);
    // One and not two: the child was started inside Loop and is not bound to the owner itself.
    EXPECT_EQ(engine.Module<TaskScheduler>().ownedTaskCount(), 1u);
    GameObject::Destroy(go);
    Frames(2);
    EXPECT_TRUE(*gone) << "the subtask dies with its parent";
    EXPECT_EQ(engine.Module<TaskScheduler>().ownedTaskCount(), 0u);
    EXPECT_EQ(engine.Module<TaskScheduler>().waitingCount(), 0u);

    // Bound to OnDisable, switching the owner off ends the task too.
    auto* other = GameObject::Create("other")->AddComponent<Counter>();
    StartTask(*other, other->Loop(), TaskEnd::OnDisable);
    // Given no end, this task is tied to the owner's destruction, so it is the one still counted
    // after the switch-off.
    StartTask(*other, []() -> Task<> { co_await Tasks::Delay(100); }());
    Frames(2);
    other->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(other->ticks, 2);
    EXPECT_TRUE(*other->childGone);
    EXPECT_EQ(engine.Module<TaskScheduler>().ownedTaskCount(), 1u) << "OnDestroy one lives on";
}

// Counts frames into a counter that outlives it.
class Ticker : public Component {
public:
    std::shared_ptr<int> ticks = std::make_shared<int>(0);
    Task<> Loop() {
        for (;;) {
            co_await Tasks::NextFrame();
            ++*ticks;
        }
    }
};

TEST_F(TaskTest, ATaskBoundBelowADestroyedObjectStopsInThatFrame) {
    // 0 destroys the owner's own object, 1 its parent and 3 an ancestor three levels up.
    for (int depth : {0, 1, 3}) {
        SCOPED_TRACE(depth);
        auto* root = GameObject::Create("root");
        GameObject* leaf = root;
        for (int i = 0; i < depth; ++i) {
            leaf = GameObject::Create("child", &leaf->transform());
        }
        auto* ticker = leaf->AddComponent<Ticker>();
        auto ticks = ticker->ticks;
        StartTask(*ticker, ticker->Loop());
        Frames(2);
        ASSERT_EQ(*ticks, 2);
        GameObject::Destroy(root);
        Frames(2);
        EXPECT_EQ(*ticks, 2) << "no step after the destroy was asked for";
        EXPECT_EQ(engine.Module<TaskScheduler>().ownedTaskCount(), 0u);
    }
}

// The text is taken by value so that the coroutine frame owns it across the wait. The function's
// name appears in the reports checked below, so renaming it breaks those checks.
Task<> FailsAfterAFrame(std::string what) {
    co_await Tasks::NextFrame();
    throw std::runtime_error(what);
}

Task<> CancelledAfterAFrame() {
    co_await Tasks::NextFrame();
    throw OperationCanceled();
}

TEST_F(TaskTest, AnErrorNobodyAwaitsIsLoggedWithTheTaskNameAndReported) {
    std::vector<std::string> reported;
    auto sub = engine.Module<TaskScheduler>().onTaskError.Subscribe(
        [&](std::string task, std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                reported.push_back(task + ": " + e.what());
            }
        });
    LogCapture log;
    auto* owner = GameObject::Create("owner")->AddComponent<Ticker>();

    // Three of the tasks below end with an error nobody takes: one forgotten, one bound to an
    // owner and one whose handle is dropped. The awaited task hands its error to the awaiting
    // coroutine, the read one to Result, and the cancelled one is logged without an error report.
    // That leaves three reports.
    FailsAfterAFrame("forgotten").Forget();
    StartTask(*owner, FailsAfterAFrame("bound"));
    {
        auto dropped = FailsAfterAFrame("dropped");
        dropped.Start();
        // The task fails while its handle is still alive. The handle then leaves the scope with
        // the error unread, and that makes it a reported one.
        Frames(1);
        ASSERT_TRUE(dropped.IsFaulted());
    }
    auto awaited = [](Task<> inner) -> Task<> {
        try {
            co_await inner;
        } catch (const std::exception&) {
        }
    }(FailsAfterAFrame("awaited"));
    awaited.Start();
    auto read = FailsAfterAFrame("read");
    read.Start();
    CancelledAfterAFrame().Forget();
    Frames(2);
    EXPECT_THROW(read.Result(), std::runtime_error);

    // Each report names the coroutine, without its return type, and carries the error.
    ASSERT_EQ(reported.size(), 3u) << ::testing::PrintToString(reported);
    for (const char* what : {"forgotten", "bound", "dropped"}) {
        SCOPED_TRACE(what);
        // A report is the task name, a colon and the message. The name ends with the bracket of
        // its parameter list, hence the bracket in the suffix.
        auto it = std::find_if(reported.begin(), reported.end(), [&](const std::string& r) {
            return r.ends_with(std::string("): ") + what);
        });
        ASSERT_NE(it, reported.end()) << ::testing::PrintToString(reported);
        EXPECT_TRUE(it->starts_with("{anonymous}::FailsAfterAFrame(")) << *it;
        EXPECT_TRUE(log.Contains(std::string("[Task] a task ended with an error: ") + what +
                                 " (task {anonymous}::FailsAfterAFrame("));
    }
    EXPECT_TRUE(log.Contains("a task was cancelled"));
}

TEST_F(TaskTest, CompletionSourceFromAWorkerResumesOnTheMainThread) {
    TaskCompletionSource<int> signal;
    std::optional<int> got;
    bool onMain = false;
    auto body = [&]() -> Task<> {
        got = co_await signal.task();
        onMain = MainThread::IsMainThread();
    };
    auto waiter = body();
    waiter.Start();
    Frames(2);
    // The worker holds a copy of signal, yet setting it completes the task awaited above, so
    // copies share one state. The first result wins and 43 is refused.
    std::thread worker([signal]() mutable {
        EXPECT_TRUE(signal.TrySetResult(42));
        EXPECT_FALSE(signal.TrySetResult(43));
    });
    worker.join();
    EXPECT_FALSE(got.has_value()) << "the value is handed over by the frame loop";
    Frames(1);
    EXPECT_EQ(got, 42);
    EXPECT_TRUE(onMain);

    TaskCompletionSource<> cancelled;
    auto waitCancelled = cancelled.task();
    waitCancelled.Start();
    cancelled.TrySetCanceled();
    Frames(1);
    EXPECT_THROW(waitCancelled.Result(), OperationCanceled);
}

// Resumes the awaiting coroutine on a thread of its own, as an outside service's callback does.
struct ForeignThreadCallback {
    std::thread* thread;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        *thread = std::thread([h] { h.resume(); });
    }
    void await_resume() const {}
};

TEST_F(TaskTest, SwitchToMainThreadAfterAForeignCallback) {
    std::thread thread;
    bool onWorker = false, onMain = false;
    auto body = [&]() -> Task<> {
        co_await ForeignThreadCallback{&thread};
        onWorker = !MainThread::IsMainThread();
        co_await Tasks::SwitchToMainThread();
        onMain = MainThread::IsMainThread();
    };
    auto task = body();
    task.Start();
    // By the end of the join the coroutine has run on the worker as far as SwitchToMainThread, and
    // its writes are visible here. The rest waits for a frame.
    thread.join();
    EXPECT_TRUE(onWorker);
    EXPECT_FALSE(onMain);
    Frames(1);
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(task.IsCompleted());
}

// Uses no fixture, because the engine has to be destroyed inside the test while the two flags live
// on outside its block.
TEST(TaskTeardown, PendingTasksAreDestroyedWithTheEngine) {
    auto forgotten = std::make_shared<bool>(false);
    auto owned = std::make_shared<bool>(false);
    {
        Engine engine{EngineOptions{.seed = 1}};
        auto wait = [](std::shared_ptr<bool> gone) -> Task<> {
            Sentinel s{gone};
            // Neither part can end in the one frame that is stepped: the delay takes 100 s and the
            // condition stays false. Both tasks are still pending when the engine goes.
            co_await Tasks::WhenAll(Tasks::Delay(100), Tasks::WaitUntil([] { return false; }));
        };
        wait(forgotten).Forget();
        auto* c = GameObject::Create("c")->AddComponent<Counter>();
        StartTask(*c, wait(owned));
        engine.Step(kFrame);
    }
    EXPECT_TRUE(*forgotten);
    EXPECT_TRUE(*owned);
}

} // namespace
