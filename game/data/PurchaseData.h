#pragma once
// Purchases: the bought products, purchase counts and one-time free grants, by product id.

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
    QUILLORY_JSON_FIELDS(InAppData, PurchaseCount, OneTimeFreeData)
};

} // namespace game
