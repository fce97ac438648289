#include "game/ui/library/Confirm_Btn.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

void Confirm_Btn::OnClick() {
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
    engine::Ref<Confirm_Btn> self(this);
    click_ = button->onClick.Subscribe([self] {
        if (self) {
            self->OnClick();
        }
    });
}

} // namespace game
