#pragma once
// Boost energy, unlimited energy (end ticks of the game clock, 0 = never started) and power mode.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"

namespace game {

struct ModeData {
    int64_t BoostEnergyEndTime = 0;
    int64_t UnLimitedEnergyEndTime = 0;
    bool PowerMode = false;
    QUILLORY_JSON_FIELDS(BoostEnergyEndTime, UnLimitedEnergyEndTime, PowerMode)
};

} // namespace game
