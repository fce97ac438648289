#pragma once
// What every task's coroutine promise shares, whatever its result type: the awaiting
// coroutine to continue, the error, completion callbacks, whether the task has begun and its
// name (the coroutine's function), by which an error nobody awaited is reported.

#include <coroutine>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace engine::detail {

struct TaskPromiseBase {
    explicit TaskPromiseBase(const char* function) : name(function) {}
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
    // Reports an error that nobody awaits: logged with the task's name and raised on the
    // scheduler's onTaskError; a cancellation is only logged.
    void LogUnobservedError() const noexcept;
    // The coroutine's name without its return type, for the log.
    std::string TaskName() const;

    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    std::vector<std::function<void()>> onCompleted;
    const char* name;
    bool started = false;
    bool detached = false; // owned by the scheduler: nobody will read the result
    bool observed = false; // the error (if any) reached whoever awaited or read the result
};

} // namespace engine::detail
