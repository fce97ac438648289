/*
 * Ties customer orders together: it registers origins, makes the scripted events for the event
 * table, and takes an order through payment, counters, listeners and the controller. The
 * constructor gives the table a factory that captures this object, and the destructor withdraws
 * it. Delivery pays the rewards and then follows the same path as plain completion.
 */
#include "game/orders/OrderManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/data/GameActionType.h"
#include "game/data/GameEvents.h"
#include "game/orders/QuestManager.h"

namespace game {

OrderManager::OrderManager(const OrderOriginData& originData, const OrderEventData& eventData,
                           const IOrderItems& items)
    : originData_(originData), eventData_(eventData), items_(items) {
    // The content container holds this manager for the whole run, as long as the table's events
    // are asked for.
    eventData.SetOrderEventFactory(
        [this](const OrderEventProperty& row) { return std::make_shared<OrderEvent>(row, *this); });
}

OrderManager::~OrderManager() {
    // The table outlives this manager; its events must not keep pointing here.
    eventData_.SetOrderEventFactory(nullptr);
}

// Rows keep their table order, which the origin relies on to find the first row serving a number.
// A group without rows, or one already registered, is ignored and raises nothing.
void OrderManager::AddOrderOrigin(int32_t group, bool notify) {
    std::vector<OrderOriginProperty> rows;
    for (const auto& row : originData_.properties) {
        if (row.originGroup == group) {
            rows.push_back(row);
        }
    }
    if (rows.empty() || GetOrderOrigin(group)) {
        return;
    }
    origins_.push_back(std::make_unique<OrderOrigin>(group, std::move(rows), *this));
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
    // The cast needs no check while the constructor's factory is in place, as it makes nothing but
    // OrderEvent objects.
    return std::static_pointer_cast<OrderEvent>(
        eventData_.GetOrderEventAtTotalOrderNum(totalOrderNum));
}

void OrderManager::CompleteOrder(const Order& order) {
    if (quests_) {
        quests_->SetDailyQuestProgress(GameActionType::ORDER_COMPLETE, 1);
        quests_->AddSeasonPassQuestProgress(GameActionType::ORDER_COMPLETE, 1);
    }
    // Listeners run after the counters have moved and before the controller replaces the order.
    GameEvents::OnOrderComplete().Raise(order);
    ctr_.CompleteOrder(order);
}

void OrderManager::DeliverOrder(const Order& order) {
    ctr_.PayRewards(order);
    CompleteOrder(order);
}

std::mt19937_64& OrderManager::Random() {
    return engine::Engine::Current().random();
}

} // namespace game
