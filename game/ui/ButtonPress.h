#pragma once
// A button's pressed look: it shrinks a little while held and springs back on release. With
// useStandAlone off it follows PressClick instead of the pointer by itself.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class ButtonPress : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler {
public:
    static constexpr float kReleaseSeconds = 0.1f;

    float onClickSize = 0.95f;
    bool useStandAlone = true;
    bool enabled = true;

    void PressClick(bool pressed) { isPressing_ = pressed; }
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

private:
    // Taken at the first press: the scale the button rests at.
    engine::Vec3 defaultScale_{-1, -1, -1};
    bool isPressing_ = false;
};

} // namespace game
