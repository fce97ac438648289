#pragma once
// The waits and combinators tasks are written with. A wait gives true when it ran its course
// and false when its token was cancelled first; it never throws for a cancellation. Waits
// resume from the frame loop: NextFrame and the timed waits in the update after the behaviours'
// Update, EndOfFrame after drawing, NextFixedUpdate in the next fixed step.

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/task/CancellationToken.h"
#include "engine/task/MainThreadSwitch.h"
#include "engine/task/Task.h"
#include "engine/task/TimeKind.h"
#include "engine/task/Wait.h"

namespace engine {

// What WhenAny does with the tasks that did not finish first.
enum class WhenAnyRest { Cancel, Keep };

class Tasks {
public:
    // Frame-loop waits
    static Wait NextFrame(CancellationToken token = {});
    static Wait EndOfFrame(CancellationToken token = {});
    static Wait NextFixedUpdate(CancellationToken token = {});
    // Timed waits; game time stands still while the time scale is 0, real time does not.
    static Wait Delay(double seconds, TimeKind clock = TimeKind::Game,
                      CancellationToken token = {});
    static Wait DelayMs(int milliseconds, TimeKind clock = TimeKind::Game,
                        CancellationToken token = {});
    // Condition waits, checked at once and then once per frame.
    static Wait WaitUntil(std::function<bool()> condition, CancellationToken token = {});
    static Wait WaitWhile(std::function<bool()> condition, CancellationToken token = {});
    // Back to the main thread after an outside callback.
    static MainThreadSwitch SwitchToMainThread() { return {}; }

    // Any awaitable as a task, to combine it.
    static Task<> AsTask(Task<> task) { return task; }
    template <class A>
    requires(!std::is_same_v<std::decay_t<A>, Task<>>) static Task<> AsTask(A awaitable) {
        co_await std::move(awaitable);
    }

    // Completes when every task has; the first error is rethrown once all are done.
    static Task<> WhenAll(std::vector<Task<>> tasks);
    template <class... A>
    static Task<> WhenAll(A&&... awaitables) {
        return WhenAll(Collect(std::forward<A>(awaitables)...));
    }

    // Completes with the index of the first task to finish (its error is rethrown); the rest
    // are ended or kept running, as asked. Kept tasks run on as fire-and-forget tasks.
    static Task<int> WhenAny(std::vector<Task<>> tasks, WhenAnyRest rest = WhenAnyRest::Cancel);
    template <class... A>
    requires(sizeof...(A) > 0 && (!std::is_same_v<std::decay_t<A>, WhenAnyRest> &&
                                  ...)) static Task<int> WhenAny(A&&... awaitables) {
        return WhenAny(Collect(std::forward<A>(awaitables)...), WhenAnyRest::Cancel);
    }
    template <class... A>
    static Task<int> WhenAny(WhenAnyRest rest, A&&... awaitables) {
        return WhenAny(Collect(std::forward<A>(awaitables)...), rest);
    }

    // Races a task against a delay: true when the task finished in time (else it is ended).
    static Task<bool> Timeout(Task<> task, double seconds, TimeKind clock = TimeKind::Game);
    // The task's result, or nothing when the delay ran out first.
    template <class T>
    requires(!std::is_void_v<T>) static Task<std::optional<T>> Timeout(
        Task<T> task, double seconds, TimeKind clock = TimeKind::Game) {
        auto result = std::make_shared<std::optional<T>>();
        bool inTime = co_await Timeout(Store(std::move(task), result), seconds, clock);
        co_return inTime ? std::move(*result) : std::nullopt;
    }

private:
    template <class... A>
    static std::vector<Task<>> Collect(A&&... awaitables) {
        std::vector<Task<>> tasks;
        tasks.reserve(sizeof...(A));
        (tasks.push_back(AsTask(std::forward<A>(awaitables))), ...);
        return tasks;
    }
    template <class T>
    static Task<> Store(Task<T> task, std::shared_ptr<std::optional<T>> into) {
        into->emplace(co_await std::move(task));
    }
};

} // namespace engine
