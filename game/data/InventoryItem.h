#pragma once
// An item kept in the inventory, with its generator battery state and event-pass mark. The
// identity `uId` is made whenever a record is constructed (also when one is loaded) and is not
// saved: it tells two stored copies of the same item apart for as long as the game runs.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"
#include "game/data/EventPassType.h"

namespace game {

struct InventoryItem {
    // The current UTC millisecond count shifted left by 10 bits, or'ed with a process-wide
    // counter's low 10 bits, cut to 32 bits.
    static int32_t GenerateUniqueId();

    int32_t Group = 0;
    int32_t Value = 0;
    int64_t OriginId = 0;
    bool ReadyToReturn = false;
    bool LockItem = false;
    int64_t ElpasedTimeFromStartCharge = 0;
    EventPassType ActivateType = EventPassType::None;
    int32_t uId = GenerateUniqueId();
    QUILLORY_JSON_FIELDS(Group, Value, OriginId, ReadyToReturn, LockItem,
                         ElpasedTimeFromStartCharge, ActivateType)
};

} // namespace game
