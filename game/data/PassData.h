#pragma once
// Permanent reward passes and the lifetime merge and delivery counters.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"

namespace game {

struct PassData {
    engine::OrderedMap<int32_t, bool> activePass;
    engine::OrderedMap<std::string, bool> receivePassReward;
    int32_t mergeCount = 0;
    int32_t salesCount = 0;
    QUILLORY_JSON_FIELDS(activePass, receivePassReward, mergeCount, salesCount)
};

} // namespace game
