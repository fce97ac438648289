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

class GameTables;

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

    // Every pass has this many levels.
    static constexpr int32_t kLevels = 20;
    // The shipped table of a type (tables/eventpass/<Type>.json); none (logged) when it is
    // missing, its rows do not run 1..kLevels with points above 0, or a reward is one the game
    // tables (when given) cannot grant.
    static std::optional<EventPassSO> Load(const std::filesystem::path& tablesDir,
                                           EventPassType type,
                                           const GameTables* gameTables = nullptr);
};

} // namespace game
