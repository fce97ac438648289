#pragma once
// The order engine as the rest of the game reaches it: the registered order origins (one per
// generator chain that has order rows), the scripted order events, completion and the
// controller.

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "game/data/Order.h"
#include "game/data/tables/OrderEventData.h"
#include "game/data/tables/OrderOriginData.h"
#include "game/orders/IOrderItems.h"
#include "game/orders/OrderController.h"
#include "game/orders/OrderEvent.h"
#include "game/orders/OrderOrigin.h"

namespace game {

class QuestManager;

class OrderManager {
public:
    // The tables and the item data stay alive for the manager's whole life.
    OrderManager(const OrderOriginData& originData, const OrderEventData& eventData,
                 const IOrderItems& items);
    ~OrderManager();
    OrderManager(const OrderManager&) = delete;
    OrderManager& operator=(const OrderManager&) = delete;

    OrderController& Ctr() { return ctr_; }
    const OrderController& Ctr() const { return ctr_; }
    const IOrderItems& Items() const { return items_; }
    // The daily and season-pass counters that a delivery moves; set once the quests exist.
    void SetQuestManager(QuestManager* quests) { quests_ = quests; }

    // Origins: a chain with order rows is registered once, for the run; the notification is
    // optional.
    void AddOrderOrigin(int32_t group, bool notify);
    const std::vector<std::unique_ptr<OrderOrigin>>& OrderOrigins() const { return origins_; }
    const OrderOrigin* GetOrderOrigin(int32_t group) const;
    OrderOrigin* GetOrderOrigin(int32_t group);

    // The event the order-event table yields at this total (the first, in row order, due and
    // able to fire); none otherwise. The table makes its events through this manager.
    std::shared_ptr<OrderEvent> GetOrderEventAtTotalOrderNum(int32_t totalOrderNum) const;

    // A delivered order: the counters move, OnOrderComplete is raised and the controller
    // replaces it. The rewards were paid by whoever delivered it.
    void CompleteOrder(const Order& order);
    // The player delivered the order from the bar: its rewards are paid, then it completes.
    void DeliverOrder(const Order& order);

    // The game's seeded random stream.
    static std::mt19937_64& Random();

private:
    const OrderOriginData& originData_;
    const OrderEventData& eventData_;
    const IOrderItems& items_;
    QuestManager* quests_ = nullptr;
    std::vector<std::unique_ptr<OrderOrigin>> origins_;
    OrderController ctr_{*this};
};

} // namespace game
