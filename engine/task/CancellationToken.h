#pragma once
// The receiving side of a cancellation: waits and tasks look at it, only its source can trip
// it. A default token is never cancelled.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/event/Event.h"

namespace engine {

namespace detail {
// Shared by a source and its tokens. The flag may be read from any thread; callbacks run on
// the main thread.
struct CancellationState {
    std::atomic<bool> cancelled{false};
    std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;
    uint64_t nextId = 1;
    // Links to parent sources, for linked sources; they end with this state.
    std::vector<Subscription> links;
    void Cancel();
};
} // namespace detail

class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return state_ && state_->cancelled.load(); }
    bool CanBeCanceled() const { return static_cast<bool>(state_); }
    // Throws OperationCanceled once cancellation was requested.
    void ThrowIfCancellationRequested() const;

    // Runs the callback when cancellation is requested, at once if it already was. The
    // callback stays registered while the returned subscription lives.
    [[nodiscard]] Subscription Register(std::function<void()> callback) const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state)
        : state_(std::move(state)) {}

    std::shared_ptr<detail::CancellationState> state_;
};

} // namespace engine
