#pragma once
// Season-pass action counters and completed season-pass quests.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"
#include "game/data/GameActionType.h"

namespace game {

struct SeasonPassQuestData {
    engine::OrderedMap<GameActionType, int32_t> questProgress;
    engine::OrderedMap<int32_t, bool> isComplete;
    QUILLORY_JSON_FIELDS(questProgress, isComplete)
};

} // namespace game
