#pragma once
// The base of the settings screen's drop-downs: while enabled it listens to its drop-down and
// hands every new value to ChangedValue, which here only remembers it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Dropdown.h"

namespace game {

class CommonDropBox : public engine::Component {
public:
    engine::Ref<engine::Dropdown> dropdown;
    int currentValue = 0;

    // The drop-down's value-changed handler.
    virtual void ChangedValue(int newValue) { currentValue = newValue; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription valueChanged_;
};

} // namespace game
