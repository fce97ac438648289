#pragma once
// The fixed orders: a set list of orders that runs beside the customers' orders once the
// feature opens.

#include "game/data/tables/OrderFixedData.h"

namespace game {

class FixedOrderManager {
public:
    explicit FixedOrderManager(const OrderFixedData& data) : data_(data) {}

    // The rows, in table order.
    const std::vector<OrderFixedProperty>& Props() const { return data_.properties; }

private:
    const OrderFixedData& data_;
};

} // namespace game
