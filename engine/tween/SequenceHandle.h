#pragma once
// A weak handle to a sequence: build its timeline, then set and control it like any tween.
// A tween put in a sequence is played by it and must not have started yet.

#include <functional>
#include <memory>

#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/TweenSettings.h"

namespace engine {

class SequenceHandle : public TweenSettings<SequenceHandle> {
public:
    using TweenSettings::TweenSettings;
    operator TweenHandle() const { return TweenHandle(tween_); }

    // Timeline
    SequenceHandle& Append(const TweenHandle& tween);
    SequenceHandle& Join(const TweenHandle& tween);
    SequenceHandle& Insert(float at, const TweenHandle& tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> callback);
    SequenceHandle& InsertCallback(float at, std::function<void()> callback);

private:
    std::shared_ptr<TweenSequence> sequence() const;
};

} // namespace engine
