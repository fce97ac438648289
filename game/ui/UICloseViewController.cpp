/*
 * Finds the enclosing view on waking and closes it on click; without one, a click does nothing.
 */
#include "game/ui/UICloseViewController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

void UICloseViewController::Awake() {
    vc = gameObject().GetComponentInParent<ViewController>();
    auto* button = gameObject().GetOrAddComponent<engine::Button>();
    // The subscription is kept as a member.
    click_ = button->onClick.Subscribe([this] { OnClick(); });
}

void UICloseViewController::OnClick() {
    if (vc) {
        vc->Close();
    }
}

} // namespace game
