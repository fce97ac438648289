/*
 * Gives a reward box its row layout, with what it throws, its charges and its unlock time, in a
 * table that adds nothing to ListData.
 */
#pragma once
// Reward boxes: timed chests and currency boxes that throw items like generators.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/data/MergeItemType.h"
#include "game/data/ShopType.h"
#include "game/data/tables/BaseDataSo.h"

namespace game {

struct BoardRewardBoxProperty {
    MergeItemType mergeItemType{};
    int32_t group = 0;
    int32_t value = 0;
    std::vector<std::string> spawnItems;
    // Kept apart from spawnItems with no length check here, so a reader must not assume one rate
    // per item.
    std::vector<int32_t> spawnValueRates;
    int32_t chargeCount = 0;
    int32_t unlockDuration = 0;
    bool destroy = false;
    std::string resource;
    ShopType shopType = ShopType::None;
    QUILLORY_JSON_FIELDS(mergeItemType, group, value, spawnItems, spawnValueRates, chargeCount,
                         unlockDuration, destroy, resource, shopType)
};

class RewardBoxItemData : public ListData<BoardRewardBoxProperty> {};

} // namespace game
