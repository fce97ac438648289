#pragma once
// The wallet section of the save record.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"

namespace game {

struct AssetData {
    int32_t Energy = 100;
    int64_t Gold = 0;
    int64_t Dia = 0;
    int64_t Star = 0;
    QUILLORY_JSON_FIELDS(Energy, Gold, Dia, Star)
};

} // namespace game
