#pragma once
// A one-shot signal that a callback completes and a task awaits: the bridge from callback
// style services to tasks. It may be completed from any thread; the value is handed to the
// main thread, and the awaiting task continues in the frame loop. Copies share one signal.

#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

#include "engine/core/MainThread.h"
#include "engine/task/CancellationToken.h"
#include "engine/task/OperationCanceled.h"
#include "engine/task/Task.h"
#include "engine/task/Wait.h"

namespace engine {

template <class T = void>
class TaskCompletionSource {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

public:
    TaskCompletionSource() : state_(std::make_shared<State>()) {}

    // Completion; only the first call wins and returns true.
    bool TrySetResult() requires std::is_void_v<T> { return Complete(Stored{}, nullptr); }
    bool TrySetResult(Stored value) requires(!std::is_void_v<T>) {
        return Complete(std::move(value), nullptr);
    }
    bool TrySetException(std::exception_ptr error) { return Complete(std::nullopt, error); }
    // The awaiting task ends with OperationCanceled.
    bool TrySetCanceled() {
        return Complete(std::nullopt, std::make_exception_ptr(OperationCanceled()));
    }

    // Whether both are the same completion.
    bool SameAs(const TaskCompletionSource& other) const { return state_ == other.state_; }

    // True once the completion has reached the main thread.
    bool IsCompleted() const { return state_->done; }

    // A task that gives the value once completed. With a token it ends with OperationCanceled
    // when the token is cancelled first.
    Task<T> task(CancellationToken token = {}) const { return Await(state_, std::move(token)); }

private:
    struct State {
        std::atomic<bool> claimed{false};
        bool done = false;
        std::optional<Stored> value;
        std::exception_ptr error;
    };

    bool Complete(std::optional<Stored> value, std::exception_ptr error) {
        if (state_->claimed.exchange(true)) {
            return false;
        }
        auto finish = [state = state_, value = std::move(value), error]() mutable {
            state->value = std::move(value);
            state->error = error;
            state->done = true;
        };
        if (MainThread::IsMainThread()) {
            finish();
        } else {
            MainThread::Post(std::move(finish));
        }
        return true;
    }

    static Task<T> Await(std::shared_ptr<State> state, CancellationToken token) {
        // A named wait: g++ 12 mishandles temporaries with destructors inside co_await.
        auto arrival = Wait::Until([state] { return state->done; }, std::move(token));
        if (!co_await arrival) {
            throw OperationCanceled();
        }
        if (state->error) {
            std::rethrow_exception(state->error);
        }
        if constexpr (!std::is_void_v<T>) {
            if constexpr (std::is_copy_constructible_v<T>) {
                co_return *state->value;
            } else {
                co_return std::move(*state->value);
            }
        }
    }

    std::shared_ptr<State> state_;
};

} // namespace engine
