#pragma once
// The shop's answer to the season event's screens: purchases through the purchase command, the
// catalogue's rows, prices and counts. While it lives, a bought board item of a season theme's
// own group goes into that theme's event stock instead of the main board's event box, on every
// path a paid purchase is granted (the waiting command, or the store's delivery at a later
// start), so an event package is granted once and always where its items belong.

#include "game/events/IEventStore.h"

namespace game {

class EventStoreLink : public IEventStore {
public:
    EventStoreLink();

    void Buy(const std::string& sku, Done done) override;
    std::string PriceText(const std::string& sku) override;
    const IAP_Data* Product(const std::string& sku) override;
    int32_t PurchaseCount(const std::string& sku) override;
    void ResetPurchaseCount(const std::string& sku) override;

    // Whether a bought row goes into a season event's stock: a board item of a theme's group.
    static bool IsStockItem(const IAP_Data::ProvideItem& item);
    // Adds the row to its theme's stock: the running season's, or the saved one of its theme.
    static void AddToStock(const IAP_Data::ProvideItem& item);
};

} // namespace game
