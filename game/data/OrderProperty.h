#pragma once
// The row an order is made from: where it comes from, what it asks for and what it gives.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"
#include "game/data/ItemType.h"
#include "game/data/MergeItemProperty.h"

namespace game {

struct OrderProperty {
    // One reward of the order; gold rewards have group and value 0.
    struct OrderRewardItem {
        int32_t Group = 0;
        int32_t Value = 0;
        ItemType RewardType = static_cast<ItemType>(0);
        int32_t Qty = 0;
        QUILLORY_JSON_FIELDS(Group, Value, RewardType, Qty)
        friend bool operator==(const OrderRewardItem&, const OrderRewardItem&) = default;
    };

    int32_t originGroup = 0;
    int32_t orderNum = 0;
    int32_t triggerTotalOrderNum = 0;
    int32_t triggerOrderNum = 0;
    bool destroyAfterComplete = false;
    bool eventOrder = false;
    std::vector<MergeItemProperty> MergeItems;
    int32_t characterId = 0;
    std::vector<OrderRewardItem> RewardItems;
    QUILLORY_JSON_FIELDS(originGroup, orderNum, triggerTotalOrderNum, triggerOrderNum,
                         destroyAfterComplete, eventOrder, MergeItems, characterId, RewardItems)

    friend bool operator==(const OrderProperty&, const OrderProperty&) = default;
};

} // namespace game
