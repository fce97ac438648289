#include "game/orders/OrderController.h"

#include "game/orders/OrderManager.h"

namespace game {

int32_t OrderController::GetTotalOrderNum(int32_t group) const {
    const OrderOrigin* origin = mgr_.GetOrderOrigin(group);
    return origin ? origin->OrderNums : 0;
}

} // namespace game
