#pragma once
// Weekday event passes: levels shown, premium bought, and every pass by type under
// "event_passes".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"
#include "game/data/EventPass.h"
#include "game/data/EventPassType.h"

namespace game {

struct EventPassData {
    engine::OrderedMap<std::string, int32_t> prevLevel;
    engine::OrderedMap<std::string, bool> isPurchased;
    engine::OrderedMap<std::string, engine::OrderedMap<EventPassType, EventPass>> eventPassData;
    QUILLORY_JSON_FIELDS(prevLevel, isPurchased, eventPassData)
};

} // namespace game
