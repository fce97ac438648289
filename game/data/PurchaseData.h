#pragma once
// Purchases: the bought products, purchase counts and one-time free grants, by product id, and
// the store transactions already granted.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"
#include "game/data/IAP_Data.h"

namespace game {

struct PurchaseData {
    engine::OrderedMap<std::string, IAP_Data> InAppData;
    engine::OrderedMap<std::string, int32_t> PurchaseCount;
    engine::OrderedMap<std::string, int32_t> OneTimeFreeData;
    // The store transactions whose products were granted, so a purchase the store delivers
    // again (the game stopped before the store heard it was granted) is not granted twice.
    std::vector<std::string> GrantedTransactions;
    QUILLORY_JSON_FIELDS(InAppData, PurchaseCount, OneTimeFreeData, GrantedTransactions)

    // How often the product was bought; 0 for one never bought.
    int32_t PurchaseCountOf(const std::string& sku) const {
        auto it = PurchaseCount.find(sku);
        return it == PurchaseCount.end() ? 0 : it->second;
    }
};

} // namespace game
