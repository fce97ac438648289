#pragma once
// Keeps at most one of its toggles on (exactly one unless switching all off is allowed).

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }

    // Membership, kept by the toggles
    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // A toggle turned on: the others go off.
    void NotifyToggleOn(Toggle* t, bool sendCallback = true);
    bool AnyTogglesOn() const;
    bool AnyTogglesOnBesides(const Toggle* t) const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns the first toggle on when none is and switching off is not allowed.
    void EnsureValidState();

protected:
    void OnDestroy() override;

private:
    bool allowSwitchOff_ = false;
    std::vector<Toggle*> toggles_;
};

} // namespace engine
