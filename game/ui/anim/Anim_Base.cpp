/*
 * Builds one looping sequence around a tween from the subclass's factories and starts it when the
 * object is shown or at its first update. StartAnimation keeps the sequence so that OnDisable can
 * kill it, while GetEntrySequence hands it to the caller.
 */
#include "game/ui/anim/Anim_Base.h"

#include "engine/tween/Tweens.h"

namespace game {

engine::SequenceHandle Anim_Base::GetSequence() {
    engine::TweenHandle tween;
    switch (tweenType) {
    case TweenAxisType::Type_X:
        tween = MethodX();
        break;
    case TweenAxisType::Type_Y:
        tween = MethodY();
        break;
    case TweenAxisType::Type_Z:
        tween = MethodZ();
        break;
    case TweenAxisType::Type_XYZ:
        tween = MethodXYZ();
        break;
    }
    // Without a live tween, as with the base's own factories, the caller gets an empty handle.
    if (!tween.IsActive()) {
        return {};
    }
    last_ = tween;
    auto seq = engine::Tweens::Sequence();
    // The delays are part of the loop: with 1 before, a tween of 2 and 0.5 after, each run takes
    // 3.5.
    seq.AppendInterval(startDelay).Append(tween).AppendInterval(loopDelay);
    seq.SetEase(EaseType).SetLoops(loopCount, loopType).SetLink(transform());
    return seq;
}

void Anim_Base::StartAnimation() {
    // The tween of a step lent to a sequence generator belongs to that sequence; only this
    // animator's own run is replaced.
    sequence_.Kill();
    tween_.Kill();
    sequence_ = GetSequence();
    tween_ = last_;
}

engine::SequenceHandle Anim_Base::GetEntrySequence(const MethodEntry& entry) {
    tweenType = entry.TweenType;
    EaseType = entry.EaseType;
    loopType = entry.LoopType;
    targetVector = entry.targetVector;
    Duration = entry.Duration;
    loopCount = 0;
    return GetSequence();
}

void Anim_Base::OnEnable() {
    if (executionMethod == ExecutionMethod::WhenShown) {
        StartAnimation();
    }
}

void Anim_Base::Update() {
    if (updated_) {
        return;
    }
    // Never reset, so AtFirstUpdate starts once; hiding and showing the object does not start it
    // again.
    updated_ = true;
    if (executionMethod == ExecutionMethod::AtFirstUpdate) {
        StartAnimation();
    }
}

void Anim_Base::OnDisable() {
    sequence_.Kill();
    tween_.Kill();
    tween_ = {};
}

void Anim_Base::OnDestroy() {
    sequence_ = {};
}

} // namespace game
