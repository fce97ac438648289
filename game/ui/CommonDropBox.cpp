/*
 * Ties the drop-down subscription to the enabled state, so ChangedValue runs only between OnEnable
 * and OnDisable.
 */
#include "game/ui/CommonDropBox.h"

namespace game {

void CommonDropBox::OnEnable() {
    if (dropdown) {
        valueChanged_ =
            dropdown->onValueChanged.Subscribe([this](int value) { ChangedValue(value); });
    }
}

void CommonDropBox::OnDisable() {
    valueChanged_.Reset();
}

} // namespace game
