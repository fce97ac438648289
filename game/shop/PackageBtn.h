#pragma once
// An offer button of the HUD with its countdown: shown in the building view while its offer can
// be bought, hidden once the offer's period has run out; a tap opens the offer.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Text.h"
#include "game/data/GameMode.h"

namespace game {

class UIWeeklyPackage;

class PackageBtn : public engine::Component {
public:
    engine::Ref<UIWeeklyPackage> ui;
    engine::Ref<engine::Text> remainTime;

    // Shows or hides the button for the view that shows.
    void OnWeeklyPackageBtnUpdate(GameMode mode);
    // Adds the countdown and the tap to a HUD button once.
    static PackageBtn* Attach(engine::GameObject& button, UIWeeklyPackage& offer);

protected:
    void FixedUpdate() override;

private:
    engine::SubscriptionSet subscriptions_;
};

} // namespace game
