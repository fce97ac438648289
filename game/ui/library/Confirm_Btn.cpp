/*
 * Subscribes to the click of the button on its object and runs the stored action.
 */
#include "game/ui/library/Confirm_Btn.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ui/UIFactory.h"

namespace game {

void Confirm_Btn::OnClick() {
    // Emptied before the call, so the action may set its successor.
    auto action = std::exchange(action_, nullptr);
    if (action) {
        action();
    }
}

void Confirm_Btn::Bind() {
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        return;
    }
    click_ = UIFactory::OnClick(button, this, &Confirm_Btn::OnClick);
}

} // namespace game
