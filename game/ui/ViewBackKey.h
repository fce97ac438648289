#pragma once
// Turns the back key (Escape on a desktop) into closing the UI library's last panel, else the
// focused view. The game
// controller's own back-key decisions (library panels, the tutorial, the quit question) take
// its place once the game scene has one; until then this keeps the back key working.

#include "engine/core/Component.h"

namespace game {

class ViewBackKey : public engine::Component {
protected:
    void Update() override;
};

} // namespace game
