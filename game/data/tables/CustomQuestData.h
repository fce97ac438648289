/*
 * Describes each customer quest with two sets of rewards, each set stored as parallel columns of
 * kinds, values and quantities that the loader checks together.
 */
#pragma once
// Customer quests: a regular asks for a set of special items over several visits.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/data/ItemType.h"
#include "game/data/tables/BaseDataSo.h"

namespace game {

struct CustomerQuestProperty {
    int32_t id = 0;
    int32_t characterId = 0;
    int32_t triggerOrderLoop = 0;
    int32_t mergeItemGroup = 0;
    std::vector<int32_t> completeCounts;
    // Position i across the three columns makes one reward. The quantities must match the kinds in
    // number, while the values may stop short.
    std::vector<ItemType> completeRewardTypes;
    std::vector<std::string> completeRewardValues;
    std::vector<int32_t> completeRewardQtys;
    std::vector<ItemType> clearRewardTypes;
    std::vector<std::string> clearRewardValues;
    std::vector<int32_t> clearRewardQtys;
    QUILLORY_JSON_FIELDS(id, characterId, triggerOrderLoop, mergeItemGroup, completeCounts,
                         completeRewardTypes, completeRewardValues, completeRewardQtys,
                         clearRewardTypes, clearRewardValues, clearRewardQtys)
};

class CustomQuestData : public ListData<CustomerQuestProperty> {};

} // namespace game
