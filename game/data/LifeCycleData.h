#pragma once
// End dates of the reset periods and the accumulated play time in seconds.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"

namespace game {

struct LifeCycleData {
    engine::OrderedMap<std::string, int64_t> dateCycle;
    int64_t runtime = 0;
    QUILLORY_JSON_FIELDS(dateCycle, runtime)
};

} // namespace game
