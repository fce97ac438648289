#include "game/orders/OrderManager.h"

#include <algorithm>

#include "game/data/GameEvents.h"

namespace game {

OrderManager::OrderManager(const OrderOriginData& originData, const OrderEventData& eventData)
    : originData_(originData), eventData_(eventData) {
    // The content container holds this manager for the whole run, as long as the table's events
    // are asked for.
    eventData.SetOrderEventFactory(
        [this](const OrderEventProperty& row) { return std::make_shared<OrderEvent>(row, *this); });
}

void OrderManager::AddOrderOrigin(int32_t group, bool notify) {
    const auto& rows = originData_.properties;
    bool hasRows = std::any_of(rows.begin(), rows.end(), [group](const OrderOriginProperty& r) {
        return r.originGroup == group;
    });
    if (!hasRows || GetOrderOrigin(group)) {
        return;
    }
    origins_.push_back(std::make_unique<OrderOrigin>(group));
    if (notify) {
        GameEvents::OnAddedOrderOrigin().Raise(group);
    }
}

const OrderOrigin* OrderManager::GetOrderOrigin(int32_t group) const {
    for (const auto& origin : origins_) {
        if (origin->Group == group) {
            return origin.get();
        }
    }
    return nullptr;
}

OrderOrigin* OrderManager::GetOrderOrigin(int32_t group) {
    return const_cast<OrderOrigin*>(std::as_const(*this).GetOrderOrigin(group));
}

std::shared_ptr<OrderEvent>
OrderManager::GetOrderEventAtTotalOrderNum(int32_t totalOrderNum) const {
    return std::static_pointer_cast<OrderEvent>(
        eventData_.GetOrderEventAtTotalOrderNum(totalOrderNum));
}

} // namespace game
