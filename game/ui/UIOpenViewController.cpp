/*
 * Connects the button on its own object, added if missing, to the view in vc: Awake subscribes
 * OnClick, then deactivates a dev object.
 */
#include "game/ui/UIOpenViewController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

void UIOpenViewController::Awake() {
    auto* button = gameObject().GetOrAddComponent<engine::Button>();
    click_ = button->onClick.Subscribe([this] { OnClick(); });
    if (dev) {
        gameObject().SetActive(false);
    }
}

void UIOpenViewController::OnClick() {
    if (vc) {
        vc->OpenImmediate();
    }
}

} // namespace game
