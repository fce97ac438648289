#pragma once
// One weekday event pass's levels: what each of its 20 levels costs in points or diamonds,
// its free reward and its pass-line rewards, and the final pass-line rewards after the last.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/data/EventPassType.h"
#include "game/data/tables/EventTypeData.h"

namespace game {

struct EventPassProperty {
    int32_t idx = 0;
    EventPassType eventType = EventPassType::None;
    int32_t levelUpPoints = 0;
    int32_t levelUpDia = 0;
    MissionCellProperty basicRewardProperty;
    std::vector<MissionCellProperty> passRewardProperty;
    QUILLORY_JSON_FIELDS(idx, eventType, levelUpPoints, levelUpDia, basicRewardProperty,
                         passRewardProperty)
};

struct EventPassSO {
    EventPassType type = EventPassType::None;
    std::vector<EventPassProperty> properties;
    EventPassProperty finalRewardProp;
    QUILLORY_JSON_FIELDS(type, properties, finalRewardProp)

    // The step from level lv to lv + 1; 0 past the last level.
    int32_t CurrentLevelPoint(int32_t lv) const {
        const auto* row = Row(lv + 1);
        return row ? row->levelUpPoints : 0;
    }
    int32_t CurrentLevelDia(int32_t lv) const {
        const auto* row = Row(lv + 1);
        return row ? row->levelUpDia : 0;
    }
    const EventPassProperty* Row(int32_t idx) const {
        for (const auto& row : properties) {
            if (row.idx == idx) {
                return &row;
            }
        }
        return nullptr;
    }

    // The shipped table of a type (tables/eventpass/<Type>.json); none (logged) when it is
    // missing or its rows do not run 1..N with points above 0.
    static std::optional<EventPassSO> Load(const std::filesystem::path& tablesDir,
                                           EventPassType type);
};

} // namespace game
