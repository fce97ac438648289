#include "game/orders/OrderEvent.h"

#include <utility>

#include "game/orders/OrderManager.h"

namespace game {

OrderEvent::OrderEvent(OrderEventProperty prop, const OrderManager& mgr)
    : prop_(std::move(prop)), mgr_(mgr) {}

bool OrderEvent::IsTriggeringEnable() const {
    if (created_) {
        return false;
    }
    for (int32_t group : prop_.originGroups) {
        const OrderOrigin* origin = mgr_.GetOrderOrigin(group);
        if (!origin || origin->OrderNums < prop_.triggerOrderNum) {
            return false;
        }
    }
    return true;
}

} // namespace game
