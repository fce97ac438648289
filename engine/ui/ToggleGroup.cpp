/*
 * Keeps the registered toggles in order of registration and switches the others off when one
 * reports itself on. The toggles call in when they are enabled, disabled or changed, and the group
 * writes their isOn_ directly as a friend.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* t) {
    // SetGroup and OnEnable can both register the same toggle; it is listed once.
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) {
        toggles_.push_back(t);
    }
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase(toggles_, t);
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool sendCallback) {
    // Walks a copy, because a listener raised below may register or unregister toggles and so
    // change toggles_.
    for (Toggle* other : std::vector<Toggle*>(toggles_)) {
        if (other != t && other->isOn()) {
            other->isOn_ = false;
            other->ShowGraphic();
            if (sendCallback) {
                other->onValueChanged.Raise(false);
            }
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

bool ToggleGroup::AnyTogglesOnBesides(const Toggle* t) const {
    return std::any_of(toggles_.begin(), toggles_.end(),
                       [t](Toggle* o) { return o != t && o->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_) {
        if (t->isOn()) {
            out.push_back(t);
        }
    }
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    for (Toggle* t : std::vector<Toggle*>(toggles_)) {
        if (t->isOn()) {
            // Toggle::Set would refuse to turn off the last one on, so the field is written
            // directly.
            t->isOn_ = false;
            t->ShowGraphic();
            if (sendCallback) {
                t->onValueChanged.Raise(false);
            }
        }
    }
}

void ToggleGroup::EnsureValidState() {
    if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles_.empty()) {
        toggles_.front()->SetIsOn(true);
    }
}

void ToggleGroup::OnDestroy() {
    // Clears the back references, so a toggle that is disabled or destroyed later does not call
    // this group.
    for (Toggle* t : toggles_) {
        t->group_.reset();
    }
    toggles_.clear();
}

} // namespace engine
