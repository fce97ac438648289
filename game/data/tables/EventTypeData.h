#pragma once
// The settings of one season event theme, one file per theme under tables/events/: its keys in
// the save record, its popup types and store skus, the player level that opens it, and its
// mission ladder with one reward per mission and the grand prize.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/data/ContentsType.h"
#include "game/data/EOpenPopupSequenceType.h"
#include "game/data/ItemType.h"

namespace game {

// One row of a mission or reward list: for a mission the item asked for ("group_value") and
// how many; for a reward its kind, the board item paid ("group_value") and the quantity.
struct MissionCellProperty {
    int32_t idx = 0;
    ItemType itemType = ItemType::Dia;
    std::string itemValue;
    int32_t qty = 0;
    QUILLORY_JSON_FIELDS(idx, itemType, itemValue, qty)
};

struct EventTypeDataSO {
    // A ladder holds at most this many missions.
    static constexpr size_t kMaxMissions = 7;

    game::ContentsType ContentsType = game::ContentsType::None;
    EOpenPopupSequenceType DailyPopupSequenceType{};
    EOpenPopupSequenceType MiniPopupSequenceType{};
    EOpenPopupSequenceType ParadePopupSequenceType{};
    std::string CompleteKey;
    std::string InitSeasonEventKey;
    std::vector<std::string> EventSkus;
    int32_t unlockLevel = 1;
    std::vector<MissionCellProperty> missionProperties;
    std::vector<MissionCellProperty> rewardProperties;
    MissionCellProperty totalReward;
    QUILLORY_JSON_FIELDS(ContentsType, DailyPopupSequenceType, MiniPopupSequenceType,
                         ParadePopupSequenceType, CompleteKey, InitSeasonEventKey, EventSkus,
                         unlockLevel, missionProperties, rewardProperties, totalReward)
};

} // namespace game
