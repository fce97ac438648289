#pragma once
// The fixed orders: a second line of orders beside the customers', numbered by one sequence of
// its own and paying what its table row says. At most ten are delivered a day, and the line
// ends for good with order 99. The line opens with its introduction popup (UIFixedOrderStart);
// the order bar shows the offered order in its fixed-order cell.
//
// The order on offer is kept in the save record (activeFixedOrder), so a restart offers the
// same order again; the day's count is kept on the device under "fixed_order_count" and reset
// by a day period of the same id. A clock turned back never ends that period again, so the
// count is neither reset twice nor the day's ten granted again.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/event/Event.h"
#include "engine/json/StateReport.h"
#include "game/data/DateLifeCycle.h"
#include "game/data/Order.h"
#include "game/data/tables/OrderFixedData.h"
#include "game/orders/IOrderItems.h"
#include <nlohmann/json.hpp>

namespace game {

class FixedOrderManager;

class FixedOrderOrigin {
public:
    static constexpr const char* kLatestIdxKey = "fixed_order/latest_idx";

    FixedOrderOrigin(const std::vector<OrderFixedProperty>& props, const IOrderItems& items)
        : props_(props), items_(items) {}

    const std::vector<OrderFixedProperty>& props() const { return props_; }
    // The number of the latest fixed order made (0 before the first).
    int32_t FixedOrderNum() const;
    void SetFixedOrderNum(int32_t num);
    // The first row serving `num` (num below its orderNumRange), or null.
    const OrderFixedProperty* GetPropAtOrderNum(int32_t num) const;

    // The next fixed order; its number is taken. None when no row serves it or the picked
    // generator has no chain to ask for.
    std::optional<Order> CreateFixedOrder();
    std::vector<MergeItemProperty> CreateMergeItems(const OrderFixedProperty& prop,
                                                    const BoardItemProperty& originItemProp) const;
    static std::vector<OrderProperty::OrderRewardItem>
    CreateRewards(const OrderFixedProperty& prop);

private:
    const std::vector<OrderFixedProperty>& props_;
    const IOrderItems& items_;
};

class FixedOrderController {
public:
    static constexpr const char* kDailyCountKey = "fixed_order_count";
    static constexpr int kMaxDailyCount = 10;
    static constexpr int32_t kLastOrderNum = 99;

    FixedOrderController(FixedOrderManager& mgr, DateLifeCycle::Clock clock)
        : mgr_(mgr), clock_(std::move(clock)) {}

    // The fixed orders delivered today; every read first checks the day period.
    int DailyCount();
    void SetDailyCount(int count);
    void UpdateDLC();

    // A new order, offered and saved; none when the line has nothing more to make.
    std::optional<Order> CreateNewOrder();
    // A new order handed to the bar (OnInsertFixedOrder).
    void CreateOrder();
    static bool IsValidOrder(const OrderProperty&) { return true; }
    // A delivered order: counted for the day and cleared.
    void CompleteOrder(const Order& order);
    // The saved order on offer, which becomes the current one.
    std::optional<Order> SetLoadCurrentOrder();
    const std::optional<Order>& currentOrder() const { return currentOrder_; }

    // Whether the bar shows the fixed-order cell: the line is open, today's ten are not all
    // delivered, and an order is on offer or a further number is left.
    bool IsCellShown();
    // After a delivery: whether the line makes the next order now.
    bool HasNextOrder();

    // Raised by CreateOrder with the new order (the bar shows it).
    engine::Event<const Order&> OnInsertFixedOrder{"FixedOrderController.OnInsertFixedOrder"};

private:
    FixedOrderManager& mgr_;
    DateLifeCycle::Clock clock_;
    std::optional<Order> currentOrder_;
    std::unique_ptr<DateLifeCycle> dlc_;
};

class FixedOrderManager {
public:
    // The table and the item data stay alive for the manager's whole life; `clock` stands in
    // for the game clock in tests.
    FixedOrderManager(const OrderFixedData& data, const IOrderItems& items,
                      DateLifeCycle::Clock clock = {});
    ~FixedOrderManager();
    FixedOrderManager(const FixedOrderManager&) = delete;
    FixedOrderManager& operator=(const FixedOrderManager&) = delete;

    struct RunState {
        FixedOrderManager* current = nullptr;
    };
    // The run's manager, or nullptr before the contents are built.
    static FixedOrderManager* Current();

    // The rows, in table order.
    const std::vector<OrderFixedProperty>& Props() const { return data_.properties; }
    FixedOrderController& Ctr() { return ctr_; }
    FixedOrderOrigin& Origin() { return origin_; }
    const IOrderItems& Items() const { return items_; }

    // A delivered order: OnOrderComplete, then the controller counts and clears it. Any
    // failure is logged and goes no further.
    void CompleteOrder(const Order& order);
    // The player delivered the fixed order from the bar: its rewards are paid (a board item
    // puts its quantity into the event box), it completes and the order sound plays.
    void DeliverOrder(const Order& order);
    static void PayRewards(const Order& order);
    // The start screen's first showing opens the fixed orders: the feature's unlock and the
    // screen's shown-once flag go into the record. Save writes the record once the welcome
    // item and the bar's cell are in.
    static void MarkStarted();
    static void Save();

    nlohmann::ordered_json Report();

private:
    const OrderFixedData& data_;
    const IOrderItems& items_;
    FixedOrderOrigin origin_;
    FixedOrderController ctr_;
    engine::Subscription report_;
};

} // namespace game
