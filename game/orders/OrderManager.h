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

    // The first event, in row order, due at this total and able to fire; none otherwise.
    OrderEvent* GetOrderEventAtTotalOrderNum(int32_t totalOrderNum);

private:
    const OrderOriginData& originData_;
    std::vector<std::unique_ptr<OrderOrigin>> origins_;
    std::vector<std::unique_ptr<OrderEvent>> events_;
    OrderController ctr_{*this};
};

} // namespace game
