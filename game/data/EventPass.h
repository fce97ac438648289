#pragma once
// The progress of one weekday event pass.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"

namespace game {

struct EventPass {
    bool isProcessing = false;
    int32_t currentLevel = 0;
    int32_t currentPoints = 0;
    // ISO 8601 local date-time text; the unset value is the calendar's first instant.
    std::string endTime = "0001-01-01T00:00:00";
    // Days of the week it runs on, 0 Sunday to 6 Saturday.
    std::vector<int32_t> eventDays;
    std::string sku;
    QUILLORY_JSON_FIELDS(isProcessing, currentLevel, currentPoints, endTime, eventDays, sku)
    friend bool operator==(const EventPass&, const EventPass&) = default;
};

} // namespace game
