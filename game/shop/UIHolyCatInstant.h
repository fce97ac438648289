#pragma once
// The auto-collect cat's offer, opened by the cat's button on the street while the lasting
// product "qz_autocat_2" is not owned: the first flight is free (recorded in the purchase
// section's one-time free map on the first tap, whatever follows), every later opening sells
// the product, after which the cat's button starts the cat by itself.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/outgame/HolyCatBtn.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/ui/ViewController.h"

namespace game {

class UIHolyCatInstant : public ViewController, public IAutoCatOffer {
public:
    static constexpr const char* kName = "holyCatInstant";
    static constexpr const char* Sku = HolyCatBtn::kProductSku;
    static constexpr const char* localizeText = "auto_first_free";

    engine::Ref<engine::Text> txtPrice;
    engine::Ref<engine::Image> diaIcon;

    bool isFreeUse() const { return isFreeUse_; }
    // Whether the one free flight is still the player's.
    static bool FreeUseAvailable();

    void UpdateUI();
    void OnClickPurchaseAutoCat();
    void OpenAutoCatOffer(std::function<void()> startCat) override;

    static UIHolyCatInstant* Build(engine::Transform* parent);

protected:
    void OnWillOpen() override;
    void OnDestroy() override;

private:
    void SetIAP();

    std::function<void()> startCat_;
    PurchaseSlot purchase_;
    std::string localizePrice_;
    bool isInitialize_ = false;
    bool isFreeUse_ = false;
    engine::Subscription offer_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
