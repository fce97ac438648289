#pragma once
// Press and hold to repeat: a short tap fires once at its release; a hold fires 0.13 s after
// the press and then every `throttleTime`, and with `boost` the interval shrinks once the
// counted time passes `boostThrottleDelay` (and past one more second only onBoostThrottle
// fires). A drag pauses the repeats. All waits are in real time.

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class UIThrottleButtonEvent : public engine::Component,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler,
                              public engine::IInitializePotentialDragHandler,
                              public engine::IBeginDragHandler,
                              public engine::IDragHandler,
                              public engine::IEndDragHandler {
public:
    static constexpr float kFirstRepeatDelay = 0.13f;
    static constexpr float kBoostStep = 0.005f;
    static constexpr float kShortestStep = 0.05f;

    engine::Event<> onThrottleEvent;
    std::function<void()> onThrottle;
    std::function<void()> onBoostThrottle;
    float throttleTime = 0.1f;
    bool boost = false;
    float boostThrottleDelay = 4;

    // The button being held, or none.
    static UIThrottleButtonEvent* currentFocus();
    bool throttling() const { return throttling_; }
    bool pressed() const { return pressed_; }
    // Ends the repeats at their next step; a release still taps when none has fired.
    void Cancel() { pressed_ = false; }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnInitializePotentialDrag(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

protected:
    void OnDestroy() override;

private:
    engine::Task<> Hold(uint64_t press);
    void Fire();

    bool throttling_ = false;
    bool pressed_ = false;
    bool dragging_ = false;
    uint64_t press_ = 0;
};

} // namespace game
