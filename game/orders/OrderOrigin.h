#pragma once
// A generator chain that issues customer orders: its rows of the order-origin table and its
// numbered sequence of orders, whose latest number lives in the save record.

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/Order.h"
#include "game/data/tables/OrderOriginData.h"

namespace game {

class OrderManager;

class OrderOrigin {
public:
    // The manager owns its origins, so the reference lives as long as the origin.
    OrderOrigin(int32_t group, std::vector<OrderOriginProperty> props, const OrderManager& mgr);

    const int32_t Group;
    const std::vector<OrderOriginProperty>& props() const { return props_; }

    // The sequence: the latest number issued (0 before the first); numbers are never reused.
    int32_t OrderNums() const { return GetLatestOrderNum(); }
    int32_t GetLatestOrderNum() const;
    void SetLatestOrderNum(int32_t idx);
    static std::string LatestOrderNumKey(int32_t group);

    // The first row, in table order, that serves order number `num`; the last row serves the
    // numbers past every range, so an origin never runs dry. Null only without rows.
    const OrderOriginProperty* GetPropAtOrderNum(int32_t num) const;

    // A new order of the next number (consumed even when the order is thrown away later);
    // `eventGroup` is an event chain to ask for, or -1. Added to no list.
    Order CreateOrder(int32_t eventGroup);

    // The two steps of an order: its items with the event flag, and its rewards.
    struct MergeItems {
        std::vector<MergeItemProperty> Items;
        bool EventItem = false;
    };
    MergeItems CreateMergeItems(const OrderOriginProperty& prop, int32_t eventGroup) const;
    std::vector<OrderProperty::OrderRewardItem>
    CreateRewards(const OrderOriginProperty& prop, int32_t orderNum, int32_t orderLen) const;

    // The group of the energy box that orders may pay.
    static constexpr int32_t kEnergyRewardGroup = 400;

private:
    std::vector<OrderOriginProperty> props_;
    const OrderManager& mgr_;
};

} // namespace game
