/*
 * Describes a quest as an action, a goal and a single reward, read from JSON by member name into
 * an ordered list.
 */
#pragma once
// Daily, weekly and endless quests: an action to repeat and its reward.

#include <cstdint>
#include <string>

#include "engine/json/EnumNames.h"
#include "engine/json/JsonFields.h"
#include "game/data/GameActionType.h"
#include "game/data/ItemType.h"
#include "game/data/tables/BaseDataSo.h"

namespace game {

enum class QuestType : int32_t { Daily = 1, Weekly = 2, Infinite = 3 };
QUILLORY_ENUM_NAMES(QuestType, Daily, Weekly, Infinite)

struct QuestProperty {
    int32_t id = 0;
    QuestType questType{};
    GameActionType actionType{};
    int32_t goal = 0;
    ItemType rewardType{};
    int32_t rewardQty = 0;
    // For a board item this is its identity, such as 12_3, and the loader refuses a quest whose
    // item does not exist.
    std::string rewardValue;
    QUILLORY_JSON_FIELDS(id, questType, actionType, goal, rewardType, rewardQty, rewardValue)
};

class DailyQuestData : public ListData<QuestProperty> {};

} // namespace game
