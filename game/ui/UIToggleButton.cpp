/*
 * Flips a switch on a press and places its knob from sizes measured once in Awake. OnPointerDown
 * goes through ChangeToggle, which ends in ShowLook, the silent half that sets the backgrounds and
 * the knob.
 */
#include "game/ui/UIToggleButton.h"

#include "engine/core/GameObject.h"
#include "game/data/GameSound.h"

namespace game {

void UIToggleButton::Awake() {
    if (auto* rect = transform().rectTransform()) {
        barWidth_ = rect->rect().width;
    }
    if (bgOn && bgOn->transform().rectTransform()) {
        barPosX_ = bgOn->transform().rectTransform()->anchoredPosition().x;
    }
    if (handle && handle->transform().rectTransform()) {
        offset_ = handle->transform().rectTransform()->rect().width / 2;
    }
}

void UIToggleButton::OnPointerDown(engine::PointerEventData&) {
    ChangeToggle(!value_);
}

void UIToggleButton::ChangeToggle(bool on) {
    // Set before onToggle, so a handler that reads value() gets the new state.
    value_ = on;
    GameSound::PlayEffect("spawn", 0.5f);
    GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
    if (onToggle) {
        onToggle(on);
    }
    ShowLook(on);
}

void UIToggleButton::ShowLook(bool on) {
    value_ = on;
    if (bgOn) {
        bgOn->SetActive(on);
    }
    if (bgOff) {
        bgOff->SetActive(!on);
    }
    if (handle && handle->transform().rectTransform()) {
        // With barPosX_ 0, a bar 100 wide and a knob 30 wide, x is 85 for on and 15 for off.
        handle->transform().rectTransform()->SetAnchoredPosition(
            {on ? barPosX_ + barWidth_ - offset_ : barPosX_ + offset_, 0});
    }
}

} // namespace game
