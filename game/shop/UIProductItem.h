#pragma once
// The shop's generic product cell: title, price, reward icons and quantities, value badge, limit
// badge and buy button of one catalogue product. A product with a purchase limit that was
// reached and a follow-up product shows the follow-up instead; without one its button is off.
// Buying runs the purchase command, which grants the product's rows once; a second tap while a
// purchase runs is ignored.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/IAP_Data.h"
#include "game/shop/CommandPurchaseIAP.h"

namespace game {

class UIProductItem : public engine::Component {
public:
    // Settings: the product (the owning screen may set it later), the follow-up after a
    // successful purchase, and the cell's parts; every part may be missing.
    std::string sku;
    std::function<void()> onComplete;
    engine::Ref<engine::Text> txtTitle, txtPrice, txtEfficiency;
    std::vector<engine::Ref<engine::Image>> imgItems;
    std::vector<engine::Ref<engine::Text>> txtQtys;
    engine::Ref<engine::GameObject> purchaseLimit;
    engine::Ref<engine::Button> Btn;

    const std::string& Sku() const { return sku; }
    std::string priceTxt() const { return txtPrice ? txtPrice->text() : std::string(); }
    const std::optional<IAP_Data>& IAP() const { return iap_; }

    // Binds the cell to a product and fills it; a product without a catalogue row leaves it as it
    // was.
    // By value: the follow-up product's id lives in the row this call replaces.
    void SetIAP(std::string productId);
    void SetIAPText();
    void UpdateBtn();
    // The buy button.
    void Purchase();
    bool IsBuying() const { return purchase_.busy(); }

    // A cell of the given size named after its product, with its parts laid out.
    static UIProductItem* Build(engine::Transform* parent, const std::string& productId,
                                engine::Vec2 size, engine::Vec2 position = {});

protected:
    void OnEnable() override;

private:
    bool SoldOut() const;

    std::optional<IAP_Data> iap_;
    PurchaseSlot purchase_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
