#pragma once
// The running side of the order engine: the active orders and the per-origin counters.

#include <cstdint>

namespace game {

class OrderManager;

class OrderController {
public:
    explicit OrderController(const OrderManager& mgr) : mgr_(mgr) {}

    // The latest order number of an origin; 0 when it is not registered.
    int32_t GetTotalOrderNum(int32_t group) const;

private:
    const OrderManager& mgr_;
};

} // namespace game
