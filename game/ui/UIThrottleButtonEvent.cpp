/*
 * Repeats an action while a button is held. A press starts Hold, which loops while pressed_ is set
 * and its press number is the latest; the pointer handlers steer it through flags. throttling_
 * marks that a repeat has fired: it stops the release from firing once more and keeps a drag from
 * pausing the repeats.
 */
#include "game/ui/UIThrottleButtonEvent.h"

#include "engine/task/Tasks.h"

namespace game {

namespace {
engine::Ref<UIThrottleButtonEvent>& Focus() {
    static engine::Ref<UIThrottleButtonEvent> focus;
    return focus;
}
} // namespace

UIThrottleButtonEvent* UIThrottleButtonEvent::currentFocus() {
    return Focus().get();
}

void UIThrottleButtonEvent::OnPointerDown(engine::PointerEventData&) {
    throttling_ = false;
    pressed_ = true;
    // A new press takes over from a routine still waiting on the last one, so a quick second
    // press does not repeat at twice the rate.
    engine::StartTask(*this, Hold(++press_));
    Focus() = this;
}

void UIThrottleButtonEvent::OnPointerUp(engine::PointerEventData&) {
    pressed_ = false;
    if (!throttling_) {
        Fire();
    }
    Focus().reset();
}

void UIThrottleButtonEvent::OnInitializePotentialDrag(engine::PointerEventData&) {
    dragging_ = false;
    throttling_ = false;
}

void UIThrottleButtonEvent::OnDrag(engine::PointerEventData&) {
    if (!throttling_) {
        dragging_ = true;
    }
}

void UIThrottleButtonEvent::OnEndDrag(engine::PointerEventData&) {
    dragging_ = false;
    throttling_ = false;
}

void UIThrottleButtonEvent::OnDestroy() {
    // Destroying some other button must not clear the focus of the one being held.
    if (Focus().get() == this) {
        Focus().reset();
    }
}

void UIThrottleButtonEvent::Fire() {
    if (onThrottle) {
        onThrottle();
    }
    onThrottleEvent.Raise();
}

engine::Task<> UIThrottleButtonEvent::Hold(uint64_t press) {
    // The counted time is the sum of the steps, not the time held.
    float counted = 0;
    float step = throttleTime;
    const float boostMaxDelay = boostThrottleDelay + 1;
    bool boostMax = false;
    while (pressed_ && press == press_) {
        // Paused time adds nothing to counted, so a drag does not bring the boost nearer.
        if (dragging_) {
            co_await engine::Tasks::NextFrame();
            continue;
        }
        counted += step;
        // With throttleTime 0.1 the first pass counts 0.1 and only waits; a release during that
        // wait ends the loop, otherwise the second pass counts 0.2 and fires.
        if (counted <= step) {
            co_await engine::Tasks::Delay(kFirstRepeatDelay, engine::TimeKind::Real);
            continue;
        }
        // With a delay of 4, counts from 4 to 5 shorten the step by 0.005 a repeat and still call
        // Fire; past 5, boostMax stays set and onBoostThrottle takes over.
        if (boost && counted >= boostThrottleDelay) {
            if (counted > boostMaxDelay) {
                boostMax = true;
            }
            step -= kBoostStep;
            if (step <= 0) {
                step = kShortestStep;
            }
        }
        throttling_ = true;
        if (boostMax) {
            if (onBoostThrottle) {
                onBoostThrottle();
            }
        } else {
            Fire();
        }
        co_await engine::Tasks::Delay(step, engine::TimeKind::Real);
    }
}

} // namespace game
