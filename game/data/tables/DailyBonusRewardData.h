#pragma once
// The daily bonus track, one reward per step.

#include <cstdint>
#include <string>

#include "engine/json/JsonFields.h"
#include "game/data/ItemType.h"
#include "game/data/tables/BaseDataSo.h"

namespace game {

struct RewardProperty {
    ItemType itemType{};
    int32_t qty = 0;
    std::string itemValue;
    QUILLORY_JSON_FIELDS(itemType, qty, itemValue)
};

class DailyBonusRewardData : public ListData<RewardProperty> {};

} // namespace game
