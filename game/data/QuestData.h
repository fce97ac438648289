/*
 * Groups the saved quest state into plain fields and lists them for the JSON layer, with no logic
 * of its own. Customer progress sits in one record per map key, while the daily state is spread
 * over two maps that share the action type as key, a list of numbers and one flag.
 */
#pragma once
// Customer quests per character and today's daily quests.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"
#include "game/data/GameActionType.h"

namespace game {

struct QuestData {
    // One customer's quest line.
    struct CustomerData {
        int32_t characterId = 0;
        engine::OrderedMap<int32_t, bool> customerQuestsReceive;
        int32_t customerProgress = 0;
        bool customerOpen = false;
        bool customerEnd = false;
        QUILLORY_JSON_FIELDS(characterId, customerQuestsReceive, customerProgress, customerOpen,
                             customerEnd)
    };

    engine::OrderedMap<int32_t, CustomerData> customerQuests;
    engine::OrderedMap<GameActionType, int32_t> dailyQuestProgress;
    engine::OrderedMap<GameActionType, bool> dailyReceive;
    std::vector<int32_t> todayQuests;
    bool isTotalRewardReceive = false;
    // A field added to the struct has to be named here as well, or the record's JSON does not
    // carry it.
    QUILLORY_JSON_FIELDS(customerQuests, dailyQuestProgress, dailyReceive, todayQuests,
                         isTotalRewardReceive)
};

} // namespace game
