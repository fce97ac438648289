/*
 * Ties a HUD button to an offer screen. Attach wires the button once, the purchase and view-switch
 * events then decide whether it shows, and FixedUpdate keeps the countdown and hides the button
 * when the time is up. Both paths ask Popup() first and leave the button as it is when there is no
 * usable offer screen.
 */
#include "game/shop/PackageBtn.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/shop/IPackagePopup.h"
#include "game/ui/UIFactory.h"
#include "game/ui/ViewController.h"
#include "game/ui/ViewSwitch.h"

namespace game {

IPackagePopup* PackageBtn::Popup() const {
    return ui ? dynamic_cast<IPackagePopup*>(ui.get()) : nullptr;
}

void PackageBtn::OnWeeklyPackageBtnUpdate(GameMode mode) {
    auto* popup = Popup();
    if (popup == nullptr) {
        return;
    }
    gameObject().SetActive(mode == GameMode::OutGame && popup->CanPurchase());
}

void PackageBtn::FixedUpdate() {
    auto* popup = Popup();
    if (popup == nullptr) {
        return;
    }
    const auto left = popup->RemainTime();
    // Exactly zero left counts as over. This runs before the label check, so a button without a
    // countdown label is hidden on time too.
    if (left <= engine::TimeSpan::Zero()) {
        gameObject().SetActive(false);
        return;
    }
    if (!remainTime) {
        return;
    }
    remainTime->SetTimerText(left);
}

PackageBtn* PackageBtn::Attach(engine::GameObject& button, ViewController& offer,
                               engine::SpritePtr iconSprite) {
    // A second call returns the first component unchanged; the offer and icon passed with it are
    // ignored.
    if (auto* existing = button.GetComponent<PackageBtn>()) {
        return existing;
    }
    auto* package = button.AddComponent<PackageBtn>();
    package->ui = &offer;
    auto* icon = UIFactory::Rect("imgIcon", &button.transform(), {52, 52}, {0, 10});
    auto* image = icon->AddComponent<engine::Image>();
    image->SetSprite(iconSprite ? iconSprite : GameResLoader::Dia());
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    package->remainTime = UILeftTimer::BuildRow("remainTime", &button.transform(), {110, 26},
                                                {0, -30}, 16, engine::Color::FromRgba8(60, 52, 46));
    engine::Ref<ViewController> target(&offer);
    if (auto* tap = button.GetComponent<engine::Button>()) {
        package->subscriptions_ += tap->onClick.Subscribe([target] {
            if (target && !target->isOpen()) {
                target->OpenImmediate();
            }
        });
    }
    engine::Ref<PackageBtn> self(package);
    // One handler serves both events, since a purchase can end CanPurchase() just as a view switch
    // changes the mode. Attach doesn't run it, so visibility waits for the first event or tick.
    auto update = [self](GameMode mode) {
        if (self) {
            self->OnWeeklyPackageBtnUpdate(mode);
        }
    };
    package->subscriptions_ += GameEvents::OnInAppPurchased().Subscribe(update);
    package->subscriptions_ += GameEvents::OnSwitchInOut().Subscribe(update);
    return package;
}

} // namespace game
