#pragma once
// The out-game building's table service: the shop floors' rows and the doubling chances of a
// generator ability by its level.

#include <cstdint>

#include "game/data/tables/BuildData.h"
#include "game/data/tables/DoubleUpgradeData.h"

namespace game {

class OutGameManager {
public:
    OutGameManager(const DoubleUpgradeData& doubling, const BuildData& builds)
        : doubling_(doubling), builds_(builds) {}

    const std::vector<OutGameBuildProperty>& BuildProps() const { return builds_.properties; }
    const std::vector<OutGameDoublingUpgradeProperty>& DoublingUpgradeProps() const {
        return doubling_.properties;
    }

    // The first floor row with that id, or none.
    const OutGameBuildProperty* GetBuildProp(int32_t id) const {
        for (const auto& row : builds_.properties) {
            if (row.id == id) {
                return &row;
            }
        }
        return nullptr;
    }

    // The doubling row of an ability level (1 and up), or none for a level outside the table.
    const OutGameDoublingUpgradeProperty* GetDoublingRatesProp(int32_t level) const {
        return doubling_.RatesOfLevel(level);
    }

private:
    const DoubleUpgradeData& doubling_;
    const BuildData& builds_;
};

} // namespace game
