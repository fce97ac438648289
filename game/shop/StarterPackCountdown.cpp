/*
 * Puts a time label on the starter pack's HUD button and refreshes it on every fixed update,
 * hiding the button when the offer ends.
 */
#include "game/shop/StarterPackCountdown.h"

#include "engine/core/GameObject.h"
#include "engine/time/TimeSpan.h"
#include "game/data/UnLockContent.h"
#include "game/shop/UIStarterPack.h"
#include "game/ui/UIFactory.h"
#include "game/unlocks/GameUnlockContents.h"

namespace game {

// The component itself marks a button as done, so repeated calls add no second label.
void StarterPackCountdown::Attach(engine::GameObject& button) {
    if (button.GetComponent<StarterPackCountdown>() != nullptr) {
        return;
    }
    auto* countdown = button.AddComponent<StarterPackCountdown>();
    countdown->txtTime =
        UIFactory::Label("txtTime", &button.transform(), {84, 26}, {0, -30}, "", 16);
}

void StarterPackCountdown::FixedUpdate() {
    if (!GameUnlockContents::unlockStarterPack()) {
        return;
    }
    UIStarterPack::InitPurchaseStatus();
    // Bought or run out, the button is switched off; nothing here switches it on again.
    if (UIStarterPack::Purchased() || UIStarterPack::RemainTime() <= engine::TimeSpan::Zero()) {
        gameObject().SetActive(false);
        return;
    }
    if (txtTime) {
        txtTime->SetText(UIStarterPack::RemainText());
    }
}

} // namespace game
