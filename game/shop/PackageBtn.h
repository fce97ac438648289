#pragma once
// An offer button of the HUD with its countdown: shown in the building view while its offer can
// be bought, hidden once the offer's period has run out; a tap opens the offer.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "game/data/GameMode.h"
#include "game/ui/UILeftTimer.h"

namespace game {

class IPackagePopup;
class ViewController;

class PackageBtn : public engine::Component {
public:
    // The offer screen; the button acts only when it is an IPackagePopup.
    engine::Ref<ViewController> ui;
    engine::Ref<UILeftTimer> remainTime;

    // Shows or hides the button for the view that shows.
    void OnWeeklyPackageBtnUpdate(GameMode mode);
    // Adds the countdown and the tap to a HUD button once.
    static PackageBtn* Attach(engine::GameObject& button, ViewController& offer,
                              engine::SpritePtr icon = {});

protected:
    void FixedUpdate() override;

private:
    IPackagePopup* Popup() const;

    engine::SubscriptionSet subscriptions_;
};

} // namespace game
