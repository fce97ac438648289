#pragma once
// Doubling chances of the floors' generator ability by ability level; a row's first value is
// for merged items of level 5.

#include <cstddef>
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

class DoubleUpgradeData : public ListData<OutGameDoublingUpgradeProperty> {
public:
    // The row of an ability level (1 and up), or none for a level outside the table.
    const OutGameDoublingUpgradeProperty* RatesOfLevel(int32_t level) const {
        if (level < 1 || static_cast<size_t>(level) > properties.size()) {
            return nullptr;
        }
        return &properties[static_cast<size_t>(level) - 1];
    }
};

} // namespace game
