#pragma once
// What the order-event table needs of a scripted order event: its trigger and whether it may
// fire now. The orders subsystem builds the events from the rows.

#include <cstdint>

namespace game {

class IOrderEvent {
public:
    virtual ~IOrderEvent() = default;
    virtual int32_t TotalOrderNum() const = 0;
    virtual bool IsTriggeringEnable() const = 0;
};

} // namespace game
