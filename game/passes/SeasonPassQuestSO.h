#pragma once
// The season-pass quests shared by every theme: the counted action, its period, the goal and
// the pass points a claim pays.

#include <cstdint>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/data/GameActionType.h"
#include "game/data/tables/DailyQuestData.h"

namespace game {

struct SeasonPassQuestProperty {
    int32_t Id = 0;
    game::QuestType QuestType = game::QuestType::Daily;
    GameActionType ActionType = GameActionType::None;
    int32_t Goal = 1;
    int32_t RewardQty = 0;
    QUILLORY_JSON_FIELDS(Id, QuestType, ActionType, Goal, RewardQty)
};

struct SeasonPassQuestSO {
    std::vector<SeasonPassQuestProperty> Properties;
};

} // namespace game
