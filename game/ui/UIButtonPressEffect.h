#pragma once
// A pressed-in look for any button: down shrinks it at once, up tweens it back in 0.1 s.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class UIButtonPressEffect : public engine::Component,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler {
public:
    static constexpr float kReleaseSeconds = 0.1f;

    float scaleDownRatio = 0.95f;
    engine::Vec3 defaultScale{1, 1, 1};

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
};

} // namespace game
