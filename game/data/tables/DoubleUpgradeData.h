#pragma once
// Doubling chances of the floors' generator ability by ability level; a row's first value is
// for merged items of level 5.

#include <cstdint>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/data/tables/BaseDataSo.h"

namespace game {

struct OutGameDoublingUpgradeProperty {
    int32_t level = 0;
    std::vector<float> values;
    QUILLORY_JSON_FIELDS(level, values)
};

class DoubleUpgradeData : public ListData<OutGameDoublingUpgradeProperty> {};

} // namespace game
