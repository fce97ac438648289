/*
 * Trips a shared cancellation state once and runs the callbacks registered on it. Those added
 * earlier run from Cancel; one added after the trip runs inside Register and is not stored.
 * Subscriptions hold the state weakly, so they may outlive it.
 */
#include "engine/task/CancellationToken.h"

#include "engine/core/Engine.h"
#include "engine/task/OperationCanceled.h"

namespace engine {

void detail::CancellationState::Cancel() {
    if (cancelled.exchange(true)) {
        return;
    }
    // With the list moved out, a callback may drop a subscription, which erases from the member,
    // without disturbing this loop. An entry dropped that way still runs.
    auto snapshot = std::move(callbacks);
    callbacks.clear();
    for (auto& [id, callback] : snapshot) {
        Engine::Guard("cancellation callback", callback);
    }
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) {
        throw OperationCanceled();
    }
}

Subscription CancellationToken::Register(std::function<void()> callback) const {
    if (!state_) {
        return {};
    }
    if (state_->cancelled.load()) {
        Engine::Guard("cancellation callback", callback);
        return {};
    }
    uint64_t id = state_->nextId++;
    state_->callbacks.emplace_back(id, std::move(callback));
    std::weak_ptr<detail::CancellationState> weak = state_;
    return Subscription([weak, id] {
        if (auto state = weak.lock()) {
            std::erase_if(state->callbacks, [id](const auto& entry) { return entry.first == id; });
        }
    });
}

} // namespace engine
