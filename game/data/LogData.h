#pragma once
// The named flag-and-counter store.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"

namespace game {

struct LogData {
    engine::OrderedMap<std::string, int64_t> log;
    QUILLORY_JSON_FIELDS(log)
};

} // namespace game
