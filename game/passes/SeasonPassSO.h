#pragma once
// One theme's season-pass levels: what each level costs from the one below and what it pays,
// free and with a tier. Rows run 1..N; N is the top level, past which every 3000 points pay an
// endless reward.

#include <cstdint>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/data/SeasonPassType.h"
#include "game/data/tables/EventTypeData.h"

namespace game {

struct SeasonPassProperty {
    int32_t level = 0;
    SeasonPassType passType = SeasonPassType::None;
    int32_t levelUpPoints = 0;
    MissionCellProperty basicRewardProperty;
    std::vector<MissionCellProperty> premiumRewardProperty;
    QUILLORY_JSON_FIELDS(level, passType, levelUpPoints, basicRewardProperty, premiumRewardProperty)
};

struct SeasonPassSO {
    SeasonPassType type = SeasonPassType::None;
    std::vector<SeasonPassProperty> properties;
    QUILLORY_JSON_FIELDS(type, properties)

    // The points from level lv to lv + 1; 0 when the table has no row for lv + 1.
    int32_t CurrentLevelPoint(int32_t lv) const {
        for (const auto& row : properties) {
            if (row.level == lv + 1) {
                return row.levelUpPoints;
            }
        }
        return 0;
    }
    int32_t PassCount() const { return static_cast<int32_t>(properties.size()); }
};

} // namespace game
