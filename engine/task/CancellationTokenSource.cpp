/*
 * Trips the state a source shares with its tokens: directly, by a post to the main thread, after a
 * delay, or from callbacks on parent tokens. Each path ends in the state's own Cancel, which acts
 * once, so a later arrival changes nothing.
 */
#include "engine/task/CancellationTokenSource.h"

#include "engine/core/Engine.h"
#include "engine/core/MainThread.h"
#include "engine/task/Tasks.h"

namespace engine {

namespace {
Task<> CancelLater(std::weak_ptr<detail::CancellationState> target, CancellationToken token,
                   double seconds, TimeKind clock) {
    // The wait ends early (false) when the source is cancelled by other means.
    if (co_await Tasks::Delay(seconds, clock, token)) {
        if (auto state = target.lock()) {
            state->Cancel();
        }
    }
}
} // namespace

CancellationTokenSource::CancellationTokenSource()
    : state_(std::make_shared<detail::CancellationState>()) {}

void CancellationTokenSource::Cancel() {
    if (Engine::TryCurrent() && !MainThread::IsMainThread()) {
        // The action holds the state itself, so the cancellation still arrives if the source is
        // gone by then.
        MainThread::Post([state = state_] { state->Cancel(); });
        return;
    }
    state_->Cancel();
}

void CancellationTokenSource::CancelAfter(double seconds, TimeKind kind) {
    if (seconds <= 0) {
        Cancel();
        return;
    }
    CancelLater(state_, Token(), seconds, kind).Forget();
}

CancellationTokenSource
CancellationTokenSource::CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens) {
    CancellationTokenSource linked;
    std::weak_ptr<detail::CancellationState> weak = linked.state_;
    for (const auto& token : tokens) {
        // The parent's list stores this callback, so a strong capture would let the parent keep
        // the linked state alive. For a token already cancelled, Register runs it at once.
        linked.state_->links.push_back(token.Register([weak] {
            if (auto state = weak.lock()) {
                state->Cancel();
            }
        }));
    }
    return linked;
}

} // namespace engine
