#pragma once
// What the season event's screens need of the shop above them: buying a catalogue product
// through the purchase command (granted once, also when the store delivers it again after a
// restart), its price text, its catalogue row and its purchase count. The shop files its answer
// as the run's IEventStore; with none, nothing can be bought and no price shows.

#include <cstdint>
#include <functional>
#include <string>

#include "game/data/GameRun.h"
#include "game/data/IAP_Data.h"

namespace game {

class IEventStore {
public:
    using Done = std::function<void(bool)>;
    virtual ~IEventStore() = default;

    // Buys one product; `done` hears whether it was paid and granted.
    virtual void Buy(const std::string& sku, Done done) = 0;
    // The store's localised price; empty when the store does not know the product.
    virtual std::string PriceText(const std::string& sku) = 0;
    // The catalogue row, or null.
    virtual const IAP_Data* Product(const std::string& sku) = 0;
    virtual int32_t PurchaseCount(const std::string& sku) = 0;
    virtual void ResetPurchaseCount(const std::string& sku) = 0;

    // The run's, or nullptr.
    static IEventStore* Current() { return GameRun::FindCurrent<IEventStore>(); }
};

} // namespace game
