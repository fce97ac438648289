/*
 * Holds an on/off state and mirrors it in the graphic's enabled flag. A click and both setters
 * meet in Set, which lets the group veto the change, stores the state, has the group switch the
 * others off, then updates the graphic and raises the event. The toggle registers with its group
 * on enable and leaves it on disable, on a change of group and on destruction.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

Toggle::~Toggle() {
    if (ToggleGroup* g = group_.get()) {
        g->UnregisterToggle(this);
    }
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) {
        old->UnregisterToggle(this);
    }
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) {
            group->NotifyToggleOn(this);
        }
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) {
        g->RegisterToggle(this);
        if (isOn_) {
            g->NotifyToggleOn(this);
        }
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.get()) {
        g->UnregisterToggle(this);
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) {
        return;
    }
    ToggleGroup* g = group_.get();
    // Checked before isOn_ changes, so a refusal raises no event. A disabled toggle skips the rule
    // and can be switched off freely.
    if (g && isActiveAndEnabled() && !on && !g->allowSwitchOff() && !g->AnyTogglesOnBesides(this)) {
        return; // the last one on stays on
    }
    isOn_ = on;
    if (g && on && isActiveAndEnabled()) {
        // The other toggles raise their false events in here, before this one raises true below.
        g->NotifyToggleOn(this, notify);
    }
    ShowGraphic();
    if (notify) {
        onValueChanged.Raise(isOn_);
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.get()) {
        g->SetEnabled(isOn_);
    }
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    SetIsOn(!isOn_);
}

} // namespace engine
