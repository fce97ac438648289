#pragma once
// Orders: waiting, on the order bar, the fixed order, and the counters of origins and events.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"
#include "game/data/Order.h"

namespace game {

struct OrderData {
    std::vector<Order> pendingOrders;
    std::vector<Order> activeOrders;
    std::optional<Order> activeFixedOrder;
    engine::OrderedMap<std::string, int32_t> lastOrderNum;
    engine::OrderedMap<std::string, bool> orderEvents;
    engine::OrderedMap<int32_t, int32_t> orderCount;
    engine::OrderedMap<std::string, int32_t> fixedOrderCount;
    QUILLORY_JSON_FIELDS(pendingOrders, activeOrders, activeFixedOrder, lastOrderNum, orderEvents,
                         orderCount, fixedOrderCount)
};

} // namespace game
