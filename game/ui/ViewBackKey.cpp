/*
 * Offers a press of the back key to the UI library first, and only when no panel closed there
 * passes it on to the registry's focused view.
 */
#include "game/ui/ViewBackKey.h"

#include "engine/core/Input.h"
#include "game/ui/UIViews.h"
#include "game/ui/library/UI_Controller.h"

namespace game {

void ViewBackKey::Update() {
    if (!engine::Input::Get().GetKeyDown(engine::KeyCode::Back)) {
        return;
    }
    if (auto* library = UI_Controller::GetUIController(); library && library->CloseLastActiveUI()) {
        return;
    }
    if (auto* views = UIViews::Instance()) {
        views->CloseFocusedView();
    }
}

} // namespace game
