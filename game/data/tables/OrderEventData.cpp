/*
 * Turns the scripted order rows into event objects through the factory, on first request, and
 * picks the one that may fire now. The events are kept until Clear or a new factory drops them.
 */
#include "game/data/tables/OrderEventData.h"

#include <utility>

namespace game {

void OrderEventData::Clear() {
    Properties.clear();
    orderEvents_.reset();
}

void OrderEventData::AddItem(OrderEventProperty row) {
    Properties.push_back(std::move(row));
}

const std::vector<std::shared_ptr<IOrderEvent>>& OrderEventData::OrderEvents() const {
    static const std::vector<std::shared_ptr<IOrderEvent>> kNone;
    if (orderEvents_) {
        return *orderEvents_;
    }
    // The empty result is not stored, so events are still built once a factory arrives.
    if (!factory_) {
        return kNone;
    }
    std::vector<std::shared_ptr<IOrderEvent>> events;
    events.reserve(Properties.size());
    for (const auto& row : Properties) {
        // A null from the factory is kept, so positions match the rows; the lookup below skips it.
        events.push_back(factory_(row));
    }
    orderEvents_ = std::move(events);
    return *orderEvents_;
}

std::shared_ptr<IOrderEvent> OrderEventData::GetOrderEventAtTotalOrderNum(int totalOrderNum) const {
    for (const auto& event : OrderEvents()) {
        if (event && event->TotalOrderNum() <= totalOrderNum && event->IsTriggeringEnable()) {
            return event;
        }
    }
    return nullptr;
}

} // namespace game
