#include "game/ui/ViewBackKey.h"

#include "engine/core/Input.h"
#include "game/ui/UIViews.h"

namespace game {

void ViewBackKey::Update() {
    if (!engine::Input::Get().GetKeyDown(engine::KeyCode::Back)) {
        return;
    }
    if (auto* views = UIViews::Instance()) {
        views->CloseFocusedView();
    }
}

} // namespace game
