#pragma once
// The running side of the order engine: it makes, checks, queues, shows, completes and
// refreshes orders. It keeps no lists of its own: the shown and queued orders live in the save
// record's order section.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "game/data/Order.h"

namespace game {

class OrderManager;
class OrderEvent;

class OrderController {
public:
    explicit OrderController(OrderManager& mgr) : mgr_(mgr) {}

    // The shown orders at start-up: invalid saved orders are dropped and the list is topped
    // up to two when anything was dropped or nothing was saved.
    std::vector<Order>& ActiveOrders();
    // A valid order of a random registered origin, added to no list; none without origins.
    std::optional<Order> CreateNewOrder();
    // Queues an order of one origin (with an event chain, or -1); shown at the next release.
    void CreateOrder(int32_t originGroup, int32_t eventGroup);
    // The event's order, put first among the shown orders; the caller hands it to the bar.
    std::optional<Order> CreateEventOrder(OrderEvent& orderEvent);
    // Looks for a scripted order event due for this origin and shows its order.
    void CheckEventOrder(int32_t originGroup);
    // Delivery bookkeeping: the order leaves the bar, a replacement is queued and the queue
    // is released by the repeat rule.
    void CompleteOrder(const Order& order);
    // Pays a delivered order's reward rows: currencies to the wallet, each board item to the
    // main board's event box (one entry per row). A row that fails is logged and the others
    // are still paid.
    void PayRewards(const Order& order);
    // The re-order cell's count of the day, kept in the record's log store under this key.
    static constexpr const char* kReOrderCountKey = "reorder/todayCurrent_reorder";
    static int64_t SavedReOrderCount(int64_t fallback);
    static void SaveReOrderCount(int32_t count);
    // Queues new orders until `fewest` are shown and queued, then shows what may be shown.
    void TopUpOrders(size_t fewest);

    // The top-item reward cells the bar keeps in the record until they are taken.
    bool HasHighLevelReward(int32_t group, int32_t value) const;
    void KeepHighLevelReward(int32_t group, int32_t value);
    void DropHighLevelReward(int32_t group, int32_t value);
    // Replaces every shown and queued order (at most five) with new ones.
    void RefreshOrders();
    // Moves every queued order to the front of the bar, the oldest first.
    void TryCreatePendingOrders();

    // Checks of an order's row.
    bool IsValidOrder(const OrderProperty& prop) const;
    bool IsCOrderAlready(const OrderProperty& prop) const;
    bool HasEventOrder(int32_t originGroup) const;
    // The latest order number of a registered origin; 0 when it is not registered.
    int32_t GetTotalOrderNum(int32_t originGroup) const;

    // Where released orders go: the order bar listens while it lives and raises each order's
    // start when its cell has popped in. Without a listener the start is raised here, so each
    // order starts once either way.
    engine::Event<const Order&>& OnReleaseOrder() { return onReleaseOrder_; }

    // The repeat counter of the completion rule, kept on the device.
    static constexpr const char* kRepeatOrderCountKey = "Repeat_Order_Count";
    static constexpr int kRepeatOrderCount = 3;
    // Retries of a random origin before CreateNewOrder gives up on tables that only make
    // invalid orders.
    static constexpr int kMaxNewOrderTries = 20;
    // Two orders name the same order when their origin and number, or their event, agree.
    static bool SameOrder(const OrderProperty& a, const OrderProperty& b);

private:
    // The origins a replacement may come from: registered, and not waiting for a timed unlock.
    std::vector<int32_t> ServableOrigins() const;
    void ShowOrder(const Order& order);

    OrderManager& mgr_;
    engine::Event<const Order&> onReleaseOrder_{"OrderController.onReleaseOrder"};
};

} // namespace game
