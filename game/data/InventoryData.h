#pragma once
// The inventory section: unlocked and ad-bought slots and the stored items.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"
#include "game/data/InventoryItem.h"

namespace game {

struct InventoryData {
    // Unlocked slots (at most 64). A record made before the inventory has read its table holds
    // 0; the inventory's capacity takes the larger of this and its default.
    int32_t LastSlot = 0;
    int32_t AdsCount = 0;
    // The older layout by slot; the inventory moves these into InItems when it starts.
    engine::OrderedMap<int32_t, InventoryItem> InSlotItems;
    std::vector<InventoryItem> InItems;
    QUILLORY_JSON_FIELDS(LastSlot, AdsCount, InSlotItems, InItems)
};

} // namespace game
