#pragma once
// The steps of each pass with their free and paid rewards.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/data/ItemType.h"
#include "game/data/tables/BaseDataSo.h"

namespace game {

struct PassRewardProperty {
    struct RewardInfo {
        ItemType type{};
        int32_t qty = 0;
        std::string val;
        QUILLORY_JSON_FIELDS(type, qty, val)
    };

    int32_t passId = 0;
    int32_t value = 0;
    int32_t num = 0;
    std::vector<RewardInfo> free;
    std::vector<RewardInfo> paid;
    QUILLORY_JSON_FIELDS(passId, value, num, free, paid)
};

class PassRewardData : public ListData<PassRewardProperty> {};

} // namespace game
