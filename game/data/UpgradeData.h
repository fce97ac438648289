#pragma once
// Levels of the out-game work items; an absent key means level 1.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"

namespace game {

struct UpgradeData {
    engine::OrderedMap<std::string, int32_t> UpgradeLevel;
    // Reserved upgrade levels that keep their defaults.
    int32_t ExtractLuck = 1;
    int32_t TimeReduction = 1;
    int32_t GainGold = 1;
    int32_t DoubleLuck = 1;
    QUILLORY_JSON_FIELDS(UpgradeLevel, ExtractLuck, TimeReduction, GainGold, DoubleLuck)
};

} // namespace game
