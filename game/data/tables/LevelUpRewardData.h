/*
 * Pairs a player level with the list of rewards due for it, in a table that adds nothing to
 * ListData.
 */
#pragma once
// What the player receives on reaching a level.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/data/ItemType.h"
#include "game/data/tables/BaseDataSo.h"

namespace game {

struct LevelUpRewardProperty {
    struct Reward {
        ItemType type{};
        // Text, unlike the numeric group and value of OrderFixedProperty::Reward, so the two
        // reward types are not interchangeable.
        std::string value;
        int32_t quantity = 0;
        QUILLORY_JSON_FIELDS(type, value, quantity)
    };

    int32_t level = 0;
    std::vector<Reward> rewards;
    QUILLORY_JSON_FIELDS(level, rewards)
};

class LevelUpRewardData : public ListData<LevelUpRewardProperty> {};

} // namespace game
