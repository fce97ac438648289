#pragma once
// Customer orders per generator: which levels, how many items, who asks and what they pay, by
// the origin's order number.

#include <cstdint>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/data/tables/BaseDataSo.h"

namespace game {

struct OrderOriginProperty {
    int32_t originGroup = 0;
    int32_t orderNumRange = 0;
    int32_t mergeScopeMin = 0;
    int32_t mergeScopeMax = 0;
    int32_t orderCountMin = 0;
    int32_t orderCountMax = 0;
    int32_t rewardGold1 = 0;
    int32_t rewardGold2 = 0;
    int32_t rewardGold3 = 0;
    std::vector<int32_t> customerCharacterIds;
    std::vector<float> orderCountRates;
    int32_t energySpawnRate = 0;
    int32_t energySpawnValue = 0;
    // Experience paid for an order of 1, 2, 3 or more items (0: none), beside the gold.
    int32_t rewardExp1 = 0;
    int32_t rewardExp2 = 0;
    int32_t rewardExp3 = 0;
    QUILLORY_JSON_FIELDS(originGroup, orderNumRange, mergeScopeMin, mergeScopeMax, orderCountMin,
                         orderCountMax, rewardGold1, rewardGold2, rewardGold3, customerCharacterIds,
                         orderCountRates, energySpawnRate, energySpawnValue, rewardExp1, rewardExp2,
                         rewardExp3)
};

class OrderOriginData : public ListData<OrderOriginProperty> {};

} // namespace game
