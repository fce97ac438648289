#pragma once
// The magic portal's offers: the portal pack (a step pack over "qz_portal_1" then "qz_portal_2",
// shown at most once per product and once more when a purchase moves the chain on), the shop's
// two portal entries, and the one-time start popup that hands a first portal item to the event
// box from level 10 on, on an arrival on the board.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/UIPackageStep.h"
#include "game/ui/ViewController.h"

namespace game {

class UIMagicPortalPack : public UIPackageStep {
public:
    bool IsPopupShown() const;
    void SetPopupShown(bool value);
    // Moves to the first portal product that can still be bought; whether it may show.
    bool CanOpen(int value);
    // The current product for -1, else "qz_portal_<value>", bought up to its limit.
    bool IsBought(int value) const;

    // The magic pot's offer: queued to open when it may for that pot level, marked shown once
    // it opens.
    static void OfferFromPot(int potLevel);

    static UIMagicPortalPack* Build(engine::Transform* parent);

protected:
    void OnClose() override;
};

// A portal entry of the shop: its price, and a button while the product can still be bought.
class UIMagicPortalShop : public engine::Component {
public:
    std::string sku;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Button> btnState;

    void OnClickPurchase();
    static UIMagicPortalShop* Build(engine::Transform* parent, const std::string& productId,
                                    engine::Vec2 size);

protected:
    void OnEnable() override;

private:
    PurchaseSlot purchase_;
    engine::SubscriptionSet clicks_;
};

class UIPortalStart : public ViewController {
public:
    static constexpr const char* logPrefix = "start_popup/portal";
    static constexpr int kMinLevel = 10;
    static constexpr int32_t kPortalGroup = 6666;

    engine::Ref<engine::GameObject> confirmBtn;

    static bool CanOpen();
    // The board's arrival rule: after the portal's cutscene, once per player; true when it
    // took the arrival (its cutscene or its popup started).
    static bool ShowInGamePopup();

    static UIPortalStart* Build(engine::Transform* parent);

protected:
    void OnWillOpen() override;
    void OnDidOpen() override;

private:
    engine::SubscriptionSet clicks_;
};

} // namespace game
