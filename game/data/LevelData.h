#pragma once
// The player level section: level, experience and which level-up rewards were taken.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"

namespace game {

struct LevelData {
    int32_t Level = 0;
    int32_t Exp = 0;
    int32_t LastReward = 0; // reserved, stays 0
    engine::OrderedMap<int32_t, bool> LevelReward;
    QUILLORY_JSON_FIELDS(Level, Exp, LastReward, LevelReward)
};

} // namespace game
