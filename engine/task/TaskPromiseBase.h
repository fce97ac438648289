#pragma once
// What every task's coroutine promise shares, whatever its result type: the awaiting
// coroutine to continue, the error, completion callbacks and whether the task has begun.

#include <coroutine>
#include <exception>
#include <functional>
#include <vector>

namespace engine::detail {

struct TaskPromiseBase {
    // Hands control to the awaiting coroutine (if any) once the callbacks have run.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            return h.promise().Finish();
        }
        void await_resume() const noexcept {}
    };

    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }

    // Runs the completion callbacks and returns what to resume next. A callback may destroy
    // the task, so nothing of the frame is touched after them.
    std::coroutine_handle<> Finish() noexcept;
    // Logs an error that nobody awaits.
    void LogUnobservedError() const noexcept;

    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    std::vector<std::function<void()>> onCompleted;
    bool started = false;
    bool detached = false; // owned by the scheduler: nobody will read the result
};

} // namespace engine::detail
