/*
 * Forwards timeline calls to the sequence behind a weak handle and returns the handle itself, so
 * calls can be chained. When the sequence has expired or is inactive, a call changes nothing and
 * the chain carries on.
 */
#include "engine/tween/SequenceHandle.h"

namespace engine {

// The returned shared pointer keeps the sequence alive during the call. The static cast makes no
// run-time check, so tween_ must refer to a TweenSequence.
std::shared_ptr<TweenSequence> SequenceHandle::sequence() const {
    auto t = tween_.lock();
    return t && t->active() ? std::static_pointer_cast<TweenSequence>(t) : nullptr;
}

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    if (auto s = sequence()) {
        s->Append(tween.lock());
    }
    return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    if (auto s = sequence()) {
        s->Join(tween.lock());
    }
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float at, const TweenHandle& tween) {
    if (auto s = sequence()) {
        s->Insert(at, tween.lock());
    }
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (auto s = sequence()) {
        s->AppendInterval(seconds);
    }
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    if (auto s = sequence()) {
        s->AppendCallback(std::move(callback));
    }
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float at, std::function<void()> callback) {
    if (auto s = sequence()) {
        s->InsertCallback(at, std::move(callback));
    }
    return *this;
}

} // namespace engine
