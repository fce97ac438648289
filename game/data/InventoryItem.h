#pragma once
// An item kept in the inventory, with its generator battery state and event-pass mark.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"
#include "game/data/EventPassType.h"

namespace game {

struct InventoryItem {
    int32_t Group = 0;
    int32_t Value = 0;
    int64_t OriginId = 0;
    bool ReadyToReturn = false;
    bool LockItem = false;
    int64_t ElpasedTimeFromStartCharge = 0;
    EventPassType ActivateType = EventPassType::None;
    QUILLORY_JSON_FIELDS(Group, Value, OriginId, ReadyToReturn, LockItem,
                         ElpasedTimeFromStartCharge, ActivateType)
    friend bool operator==(const InventoryItem&, const InventoryItem&) = default;
};

} // namespace game
