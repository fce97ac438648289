#pragma once
// The daily check-in gifts by day, grouped by the calendar's prefix.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/data/ItemType.h"
#include "game/data/tables/BaseDataSo.h"

namespace game {

struct GiftProperty {
    std::string prefix;
    int32_t day = 0;
    std::vector<ItemType> rewardTypes;
    std::vector<int32_t> rewardQtys;
    std::vector<std::string> rewardValues;
    QUILLORY_JSON_FIELDS(prefix, day, rewardTypes, rewardQtys, rewardValues)
};

class DailyGiftData : public ListData<GiftProperty> {};

} // namespace game
