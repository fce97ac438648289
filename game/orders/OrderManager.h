#pragma once
// The order engine as the rest of the game reaches it: the registered order origins (one per
// generator chain that has order rows), the scripted order events, and the controller.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/data/tables/OrderEventData.h"
#include "game/data/tables/OrderOriginData.h"
#include "game/orders/OrderController.h"
#include "game/orders/OrderEvent.h"
#include "game/orders/OrderOrigin.h"

namespace game {

class OrderManager {
public:
    OrderManager(const OrderOriginData& originData, const OrderEventData& eventData);
    OrderManager(const OrderManager&) = delete;
    OrderManager& operator=(const OrderManager&) = delete;

    OrderController& Ctr() { return ctr_; }

    // Origins: a chain with order rows is registered once; the notification is optional.
    void AddOrderOrigin(int32_t group, bool notify);
    const OrderOrigin* GetOrderOrigin(int32_t group) const;
    OrderOrigin* GetOrderOrigin(int32_t group);

    // The event the order-event table yields at this total (the first, in row order, due and
    // able to fire); none otherwise. The table makes its events through this manager.
    std::shared_ptr<OrderEvent> GetOrderEventAtTotalOrderNum(int32_t totalOrderNum) const;

private:
    const OrderOriginData& originData_;
    const OrderEventData& eventData_;
    std::vector<std::unique_ptr<OrderOrigin>> origins_;
    OrderController ctr_{*this};
};

} // namespace game
