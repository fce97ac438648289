#pragma once
// The out-game building's table service, as far as the board needs it: the doubling chances of
// a generator ability by its level.

#include <cstdint>

#include "game/data/tables/DoubleUpgradeData.h"

namespace game {

class OutGameManager {
public:
    explicit OutGameManager(const DoubleUpgradeData& doubling) : doubling_(doubling) {}

    // The doubling row of an ability level (1 and up), or none for a level outside the table.
    const OutGameDoublingUpgradeProperty* GetDoublingRatesProp(int32_t level) const {
        if (level < 1 || static_cast<size_t>(level) > doubling_.properties.size()) {
            return nullptr;
        }
        return &doubling_.properties[static_cast<size_t>(level) - 1];
    }

private:
    const DoubleUpgradeData& doubling_;
};

} // namespace game
