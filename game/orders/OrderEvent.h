#pragma once
// One scripted order event from a row of the order-event table: it may fire once every origin
// it names is registered and has issued enough orders, and only until its order was made.

#include <cstdint>

#include "game/data/tables/IOrderEvent.h"
#include "game/data/tables/OrderEventData.h"

namespace game {

class OrderManager;

class OrderEvent : public IOrderEvent {
public:
    // The manager owns its events, so the reference lives as long as the event.
    OrderEvent(OrderEventProperty prop, const OrderManager& mgr);

    // The trigger and the state.
    int32_t TotalOrderNum() const override { return prop_.triggerTotalOrderNum; }
    bool IsTriggeringEnable() const override;
    const OrderEventProperty& Prop() const { return prop_; }
    // Called once the event's order exists; the event never fires again.
    void MarkCreated() { created_ = true; }

private:
    OrderEventProperty prop_;
    const OrderManager& mgr_;
    bool created_ = false;
};

} // namespace game
