#pragma once
// The owner of a cancellation: hands out tokens and trips them, now, after a delay, or when
// any of the tokens it is linked to is cancelled.

#include <initializer_list>
#include <memory>

#include "engine/task/CancellationToken.h"
#include "engine/task/TimeKind.h"

namespace engine {

class CancellationTokenSource {
public:
    CancellationTokenSource();

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const { return state_->cancelled.load(); }

    // Trips every token of this source. From another thread it is handed to the main thread.
    void Cancel();
    // Trips the tokens once the delay has passed on the given clock, unless already tripped.
    void CancelAfter(double seconds, TimeKind kind = TimeKind::Real);

    // A source that is also cancelled when any of the given tokens is.
    static CancellationTokenSource
    CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens);

private:
    std::shared_ptr<detail::CancellationState> state_;
};

} // namespace engine
