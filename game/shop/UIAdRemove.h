#pragma once
// The ad-removal offer: it sells "qz_adremove_all" (no more ads, and the diamonds of its
// catalogue row) for its localised price. It is one of the building view's automatic popups
// (kind RemoveAds); its buy button runs the purchase command and closes the offer once paid,
// and a failed or cancelled purchase leaves it open.

#include <memory>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Text.h"
#include "game/data/EOpenPopupSequenceType.h"
#include "game/ui/ViewController.h"

namespace game {

class CommandPurchaseIAP;

class UIAdRemove : public ViewController {
public:
    static constexpr const char* SKU = "qz_adremove_all";

    UIAdRemove() { popupTypeSetting = static_cast<int>(EOpenPopupSequenceType::RemoveAds); }

    // Scene references.
    engine::Ref<engine::Text> rewardValue;
    engine::Ref<engine::Text> price;

    // The buy button.
    void OnPurchase();
    // Due on an arrival in the building view: not owned, not shown in its period, and the
    // player has watched an ad that paid out.
    static bool IsDue();

    // Builds the offer, hidden, under the screen registry's root.
    static UIAdRemove* Build(engine::Transform* parent);

protected:
    void OnWillOpen() override;

private:
    std::shared_ptr<CommandPurchaseIAP> command_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
