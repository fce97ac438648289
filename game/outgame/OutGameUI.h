#pragma once
// The street's own button back to the board. The passes, the collection book and the shop are
// the HUD's buttons, which their features show over the street too.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace game {

class OutGameUI : public engine::Component {
public:
    engine::Ref<engine::Button> InGameBtn;

    static OutGameUI* Build(engine::GameObject& street, engine::Button& play);
};

} // namespace game
