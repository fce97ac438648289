#pragma once
// A sliding on/off switch: a press flips it, plays the switch's sound and buzz, tells the owner
// (onToggle) and jumps the knob to its end. Its look is as laid out until the first change.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class UIToggleButton : public engine::Component, public engine::IPointerDownHandler {
public:
    std::function<void(bool)> onToggle;
    engine::Ref<engine::GameObject> bgOn;
    engine::Ref<engine::GameObject> bgOff;
    engine::Ref<engine::GameObject> handle;

    bool value() const { return value_; }
    void ChangeToggle(bool on);
    // Takes a value and shows its look without a sound or onToggle (a screen showing a stored
    // value).
    void ShowLook(bool on);
    void OnPointerDown(engine::PointerEventData& e) override;

    // The widths it measured when it woke.
    float barWidth() const { return barWidth_; }

protected:
    void Awake() override;

private:
    bool value_ = false;
    float barWidth_ = 0;
    float barPosX_ = 0;
    float offset_ = 0;
};

} // namespace game
