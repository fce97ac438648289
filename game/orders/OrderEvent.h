#pragma once
// One scripted order event from a row of the order-event table: it may fire once every origin
// it names is registered and has issued enough orders, and only until its order was made (kept
// in the save record).

#include <cstdint>
#include <optional>
#include <string>

#include "game/data/Order.h"
#include "game/data/tables/IOrderEvent.h"
#include "game/data/tables/OrderEventData.h"

namespace game {

class OrderManager;

class OrderEvent : public IOrderEvent {
public:
    // The manager owns its events, so the reference lives as long as the event.
    OrderEvent(OrderEventProperty prop, const OrderManager& mgr);

    // The trigger and the state.
    const OrderEventProperty& Prop() const { return prop_; }
    int32_t TotalOrderNum() const override { return prop_.triggerTotalOrderNum; }
    int32_t OrderNum() const { return prop_.triggerOrderNum; }
    bool IsTriggeringEnable() const override;
    bool IsCreated() const;
    void SetCreated(bool created);

    // The event's order, marking the event created; none (logged, still not created) when the
    // tables cannot make it. Added to no list.
    std::optional<Order> CreateEventOrder();

private:
    std::string CreatedKey() const;

    OrderEventProperty prop_;
    const OrderManager& mgr_;
};

} // namespace game
