#pragma once
// The product catalogue and the purchase counts: builds the catalogue once at start-up, hands
// it to the store wrapper, and counts completed purchases in the save record's purchase
// section, running the follow-ups of a product's first purchase. One per engine.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"
#include "game/data/IAP_Data.h"

namespace game {

class IAPController {
public:
    // The luxury offer opens once more than this many purchases were counted.
    static constexpr int32_t kLuxuryPurchaseSum = 3;

    explicit IAPController(engine::Engine&);
    static IAPController& Instance();

    // Start-up: subscribe to Initialize first, then await Init; Initialize follows once the
    // store has answered (ready, failed or silent past its time-out).
    engine::Task<> Init();
    engine::Event<> Initialize{"Initialize"};
    // A paid product's grant, once per purchase, before the record is saved: features whose
    // entitlement is not an item (a pass's tier) take it here.
    engine::Event<const std::string&> onGranted{"IAPController.onGranted"};
    bool isInitialized() const { return !_iapData.empty(); }

    // The catalogue row of an id, or null. Callers that keep or stamp a row take a copy.
    const IAP_Data* GetIAP(const std::string& sku) const;
    const std::vector<IAP_Data>& Catalogue() const { return _iapData; }

    // Purchase counts in the save record.
    int32_t GetPurchaseCount(const std::string& sku) const;
    void ResetPurchaseCount(const std::string& sku);
    void OnPurchaseSuccess(const std::string& sku);

    // The luxury offer belongs to the offer screens; they tell the catalogue how to test and
    // open it.
    void SetLuxuryOffer(std::function<bool()> canPurchase, std::function<void()> open);

    // Granting bought items: through the game's reward routine unless another is set here. A
    // product is granted only when the routine takes every one of its rows (board items need
    // the board's event box); without a routine nothing is granted.
    struct ItemProvider {
        std::function<bool(const IAP_Data::ProvideItem&)> canProvide;
        std::function<void(const IAP_Data::ProvideItem&)> provide;
    };
    void SetItemProvider(ItemProvider provider);
    static ItemProvider RewardRoutine();
    // Whether every row can be granted; the rows that cannot are logged with the product.
    bool CanProvide(const IAP_Data& product) const;
    void Provide(const IAP_Data::ProvideItem& item);

private:
    std::vector<IAP_Data> _iapData;
    std::function<bool()> luxuryCanPurchase_;
    std::function<void()> openLuxury_;
    ItemProvider provider_;
};

} // namespace game
