#pragma once
// The board screen's way to the street: a button in the bottom-left corner that shows once
// the street is open to the player (the out-game unlock flag), or as soon as the player's gold
// can buy a decoration, which opens the street for good.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"

namespace game {

class OutGameController;

class UIGoToStreet : public engine::Component {
public:
    // Builds the button's own canvas under the board screen; `street` answers whether
    // anything can be bought.
    static UIGoToStreet* Build(engine::Transform* parent, OutGameController* street);

    // Shows or hides the button from the unlock flag and the wallet.
    void UpdateVisibility();
    void OnClick();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<OutGameController> street_;
    engine::Ref<engine::Button> button_;
    engine::Subscription click_;
    engine::Subscription goldChanged_;
};

} // namespace game
