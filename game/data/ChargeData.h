#pragma once
// The recharge counters: energy, timed counters and generator batteries, by text key.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"

namespace game {

struct ChargeData {
    engine::OrderedMap<std::string, int64_t> Charged;
    engine::OrderedMap<std::string, bool> IsOverCharged;
    QUILLORY_JSON_FIELDS(Charged, IsOverCharged)
};

} // namespace game
