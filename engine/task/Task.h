#pragma once
// A coroutine of the main thread with a result. A task is lazy: it begins when first awaited,
// when Start() is called, or when handed to the scheduler (Forget, StartTask). The Task object
// owns the coroutine: destroying it ends the coroutine at its current wait, and with it every
// task that coroutine was awaiting.

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/task/TaskPromiseBase.h"
#include "engine/task/TaskScheduler.h"

namespace engine {

template <class T = void>
class Task;

namespace detail {
// The default argument names the coroutine: it is read where the coroutine makes its promise.
template <class T>
struct TaskPromise : TaskPromiseBase {
    explicit TaskPromise(std::source_location where = std::source_location::current())
        : TaskPromiseBase(where.function_name()) {}
    Task<T> get_return_object() noexcept;
    template <class U>
    void return_value(U&& value) {
        result.emplace(std::forward<U>(value));
    }
    std::optional<T> result;
};
template <>
struct TaskPromise<void> : TaskPromiseBase {
    explicit TaskPromise(std::source_location where = std::source_location::current())
        : TaskPromiseBase(where.function_name()) {}
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
};
} // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    // State, without awaiting
    bool valid() const { return static_cast<bool>(handle_); }
    bool IsStarted() const { return handle_ && handle_.promise().started; }
    bool IsCompleted() const { return handle_ && handle_.done(); }
    bool IsFaulted() const { return IsCompleted() && handle_.promise().error; }
    // The result of a completed task; rethrows its error.
    decltype(auto) Result() {
        if (!IsCompleted()) {
            throw std::logic_error("the task has not completed");
        }
        if (handle_.promise().error) {
            handle_.promise().observed = true;
            std::rethrow_exception(handle_.promise().error);
        }
        if constexpr (!std::is_void_v<T>) {
            return (*handle_.promise().result);
        }
    }
    // Called once the task completes (at once when it already has). The callback must not
    // destroy this Task.
    void OnCompleted(std::function<void()> callback) {
        if (!handle_) {
            return;
        }
        if (handle_.done()) {
            callback();
            return;
        }
        handle_.promise().onCompleted.push_back(std::move(callback));
    }

    // Runs the task now up to its first wait (eager start). Harmless once started.
    Task& Start() & {
        if (handle_ && !handle_.promise().started) {
            handle_.promise().started = true;
            handle_.resume();
        }
        return *this;
    }
    Task&& Start() && { return std::move(Start()); }

    // Hands the task to the scheduler, which starts it and logs an error nobody awaited.
    void Forget() && {
        if (auto h = std::exchange(handle_, {})) {
            TaskScheduler::Get().Adopt(h, h.promise());
        }
    }
    // Hands the task to the scheduler, bound to a component: it ends when the component is
    // destroyed (or, with TaskEnd::OnDisable, disabled).
    void BindTo(Component& owner, TaskEnd end = TaskEnd::OnDestroy) && {
        if (auto h = std::exchange(handle_, {})) {
            TaskScheduler::Get().Adopt(h, h.promise(), owner, end);
        }
    }

    // Awaiting runs an unstarted task at once and continues when it completes.
    struct Awaiter {
        Handle handle;
        bool await_ready() const {
            if (!handle) {
                throw std::logic_error("awaiting an empty task");
            }
            return handle.done();
        }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) {
            auto& promise = handle.promise();
            promise.continuation = caller;
            if (!promise.started) {
                promise.started = true;
                return handle;
            }
            return std::noop_coroutine();
        }
        T await_resume() {
            auto& promise = handle.promise();
            promise.continuation = {};
            if (promise.error) {
                promise.observed = true;
                std::rethrow_exception(promise.error);
            }
            if constexpr (!std::is_void_v<T>) {
                return std::move(*promise.result);
            }
        }
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }
    Awaiter operator co_await() const&& noexcept { return Awaiter{handle_}; }

private:
    // A task that failed without anybody awaiting it or reading its result reports its error
    // as it goes.
    void Reset() {
        if (handle_) {
            auto handle = std::exchange(handle_, {});
            auto& promise = handle.promise();
            if (handle.done() && promise.error && !promise.observed) {
                promise.LogUnobservedError();
            }
            handle.destroy();
        }
    }

    Handle handle_;
};

template <class T>
Task<T> detail::TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> detail::TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}

// Starts a task owned by a component: it ends when the owner is destroyed (or disabled).
template <class T>
void StartTask(Component& owner, Task<T> task, TaskEnd end = TaskEnd::OnDestroy) {
    std::move(task).BindTo(owner, end);
}

} // namespace engine
