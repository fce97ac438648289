#pragma once
// The progress of one season pass and its products.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"

namespace game {

struct SeasonPass {
    int32_t currentLevel = 0;
    int32_t currentPoints = 0;
    std::string sku;
    std::string plusSku;
    std::string upgradeSku;
    QUILLORY_JSON_FIELDS(currentLevel, currentPoints, sku, plusSku, upgradeSku)
    friend bool operator==(const SeasonPass&, const SeasonPass&) = default;
};

} // namespace game
