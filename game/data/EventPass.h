#pragma once
// The progress of one weekday event pass.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"
#include "engine/time/DateTime.h"

namespace game {

struct EventPass {
    bool isProcessing = false;
    int32_t currentLevel = 0;
    int32_t currentPoints = 0;
    // Written as ISO 8601 text.
    engine::DateTime endTime;
    // Days of the week it runs on, 0 Sunday to 6 Saturday.
    std::vector<int32_t> eventDays;
    std::string sku;
    QUILLORY_JSON_FIELDS(isProcessing, currentLevel, currentPoints, endTime, eventDays, sku)
    friend bool operator==(const EventPass&, const EventPass&) = default;
};

} // namespace game
