/*
 * Describes the rows of the fixed-order line, each with its order number, item choice limits,
 * rates and rewards, in a table that adds nothing to ListData.
 */
#pragma once
// The fixed-order line: orders by number with the rewards written in the row.

#include <cstdint>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/data/ItemType.h"
#include "game/data/tables/BaseDataSo.h"

namespace game {

struct OrderFixedProperty {
    struct Reward {
        ItemType type{};
        int32_t group = 0;
        int32_t value = 0;
        int32_t quantity = 0;
        QUILLORY_JSON_FIELDS(type, group, value, quantity)
    };

    int32_t orderNumRange = 0;
    std::vector<int32_t> originGroups;
    // A separate list from originGroups; nothing here makes the lengths equal, so check both
    // before pairing them by index.
    std::vector<float> originGroupRate;
    int32_t mergeScopeMin = 0;
    int32_t mergeScopeMax = 0;
    int32_t orderCountMin = 0;
    int32_t orderCountMax = 0;
    std::vector<float> orderCountRates;
    // A row may hold several rewards or none, since the list starts empty.
    std::vector<Reward> rewards;
    QUILLORY_JSON_FIELDS(orderNumRange, originGroups, originGroupRate, mergeScopeMin, mergeScopeMax,
                         orderCountMin, orderCountMax, orderCountRates, rewards)
};

class OrderFixedData : public ListData<OrderFixedProperty> {};

} // namespace game
