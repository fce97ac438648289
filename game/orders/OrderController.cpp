/*
 * Moves orders through two lists in the save record: new ones wait in pendingOrders, and a release
 * puts them at the front of activeOrders and announces them. A finished order leaves through
 * CompleteOrder, which queues a replacement and lets a saved counter decide whether the queue is
 * released at once. Scripted event orders skip both the queue and the validity check. IsValidOrder
 * reads both lists, so a new order must be stored before the next one is made, or two orders could
 * each ask for a ShopType::C item.
 */
#include "game/orders/OrderController.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/GameEvents.h"
#include "game/data/GameItemProvider.h"
#include "game/data/UserAPI.h"
#include "game/data/WalletLinks.h"
#include "game/orders/OrderManager.h"
#include "game/orders/OrderRandom.h"

namespace game {

namespace {

constexpr const char* kSource = "OrderController";

// The separator keeps pairs apart that would otherwise join to the same digits: 1 and 23 give
// 1_23, while 12 and 3 give 12_3.
std::string HighLevelRewardKey(int32_t group, int32_t value) {
    return std::to_string(group) + "_" + std::to_string(value);
}

bool HasCItem(const OrderProperty& prop) {
    return std::any_of(prop.MergeItems.begin(), prop.MergeItems.end(),
                       [](const MergeItemProperty& m) { return m.Type == ShopType::C; });
}

} // namespace

// All four numbers must match, so one test serves regular orders, told apart by origin and number,
// and event orders, told apart by their trigger numbers.
bool OrderController::SameOrder(const OrderProperty& a, const OrderProperty& b) {
    return a.originGroup == b.originGroup && a.orderNum == b.orderNum &&
           a.triggerTotalOrderNum == b.triggerTotalOrderNum &&
           a.triggerOrderNum == b.triggerOrderNum;
}

std::vector<Order>& OrderController::ActiveOrders() {
    auto& active = UserAPI::GetOrderData().activeOrders;
    // Checked where they stand; the valid ones are copied aside only once one is dropped.
    std::vector<Order> valid;
    bool dropped = false;
    for (size_t i = 0; i < active.size(); ++i) {
        bool ok = false;
        try {
            ok = IsValidOrder(active[i].Prop);
        } catch (const std::exception& e) {
            engine::Log::Error("OrderController", "Order validation error: {}", e.what());
        }
        if (!ok && !dropped) {
            dropped = true;
            valid.assign(active.begin(), active.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (ok && dropped) {
            valid.push_back(active[i]);
        }
    }
    if (!dropped && !active.empty()) {
        return active;
    }
    active = std::move(valid);
    // The list is filled only up to two, and a longer one keeps its length: one surviving order
    // gets one new companion, while three survivors get none.
    size_t target = std::max<size_t>(active.size(), 2);
    while (active.size() < target) {
        try {
            auto order = CreateNewOrder();
            if (!order) {
                break;
            }
            active.push_back(*order);
            // These orders show with the bar's first cells, not through an insertion, so
            // their start is raised here.
            GameEvents::OnOrderStart().Raise(*order);
        } catch (const std::exception& e) {
            engine::Log::Error("OrderController", "Error creating new order: {}", e.what());
            break;
        }
    }
    return active;
}

std::optional<Order> OrderController::CreateNewOrder() {
    const auto& origins = mgr_.OrderOrigins();
    if (origins.empty()) {
        return std::nullopt;
    }
    auto& random = OrderManager::Random();
    // Each try draws the origin again, so an origin whose orders are refused now does not block
    // the others.
    for (int tries = 0; tries < kMaxNewOrderTries; ++tries) {
        auto& origin =
            origins[order_random::Between(random, 0, static_cast<int32_t>(origins.size()) - 1)];
        Order order = origin->CreateOrder(-1);
        if (IsValidOrder(order.Prop)) {
            return order;
        }
    }
    engine::Log::Error("OrderController", "No valid order after {} tries; none is made",
                       kMaxNewOrderTries);
    return std::nullopt;
}

std::vector<int32_t> OrderController::ServableOrigins() const {
    std::vector<int32_t> groups;
    for (const auto& origin : mgr_.OrderOrigins()) {
        const BoardItemProperty* first = mgr_.Items().GetItemProp(origin->Group, 1);
        // A missing first row counts as no timed unlock. CreateOrder applies the same test, so an
        // origin picked from this list is not turned away there for unlocking.
        if (!first || first->unlockDuration <= 0) {
            groups.push_back(origin->Group);
        }
    }
    return groups;
}

void OrderController::CreateOrder(int32_t originGroup, int32_t eventGroup) {
    // A generator still unlocking over time orders nothing yet.
    const BoardItemProperty* first = mgr_.Items().GetItemProp(originGroup, 1);
    if (first && first->unlockDuration > 0) {
        return;
    }
    OrderOrigin* origin = mgr_.GetOrderOrigin(originGroup);
    if (!origin) {
        return;
    }
    Order order = origin->CreateOrder(eventGroup);
    if (!IsValidOrder(order.Prop)) {
        // A refused order is replaced by one from a random registered origin, so what is queued
        // may belong to another origin than the one asked for.
        auto other = CreateNewOrder();
        if (!other) {
            return;
        }
        order = std::move(*other);
    }
    UserAPI::GetOrderData().pendingOrders.push_back(std::move(order));
}

std::optional<Order> OrderController::CreateEventOrder(OrderEvent& orderEvent) {
    auto order = orderEvent.CreateEventOrder();
    if (!order) {
        return std::nullopt;
    }
    auto& active = UserAPI::GetOrderData().activeOrders;
    active.insert(active.begin(), *order);
    return order;
}

void OrderController::CheckEventOrder(int32_t originGroup) {
    auto orderEvent = mgr_.GetOrderEventAtTotalOrderNum(GetTotalOrderNum(originGroup));
    if (!orderEvent) {
        return;
    }
    if (auto order = CreateEventOrder(*orderEvent)) {
        ShowOrder(*order);
    }
}

void OrderController::PayRewards(const Order& order) {
    for (const auto& reward : order.Prop.RewardItems) {
        engine::Engine::Guard("order reward", [&] {
            // Group 0 marks a wallet reward, paid by type and quantity; other groups name a board
            // item. The return below leaves only this row's lambda, so the loop goes on to the
            // next row.
            if (reward.Group != 0) {
                if (auto* box = WalletLinks::Get().eventBox()) {
                    box->AddEventItem(reward.Group, reward.Value);
                } else {
                    engine::Log::Error(kSource, "no event box takes the reward item {}_{}",
                                       reward.Group, reward.Value);
                }
                return;
            }
            GameItemProvider::Provide(reward.RewardType, reward.Qty);
        });
    }
}

int64_t OrderController::SavedReOrderCount(int64_t fallback) {
    return UserAPI::GetLogData(kReOrderCountKey, fallback);
}

void OrderController::SaveReOrderCount(int32_t count) {
    UserAPI::UpdateLogData(kReOrderCountKey, count);
}

void OrderController::TopUpOrders(size_t fewest) {
    auto& data = UserAPI::GetOrderData();
    // Shown and queued orders both count: with 2 shown, 1 queued and fewest at 4, one order is
    // made. A failed creation ends the loop, which would otherwise have no sure end.
    while (data.activeOrders.size() + data.pendingOrders.size() < fewest) {
        auto order = CreateNewOrder();
        if (!order) {
            break;
        }
        data.pendingOrders.push_back(std::move(*order));
    }
    // The release runs even when nothing was added, and it does not consult the repeat counter.
    TryCreatePendingOrders();
}

bool OrderController::HasHighLevelReward(int32_t group, int32_t value) const {
    return UserAPI::GetContentsData().highLevelRewards.contains(HighLevelRewardKey(group, value));
}

void OrderController::KeepHighLevelReward(int32_t group, int32_t value) {
    UserAPI::GetContentsData().highLevelRewards.insert_or_assign(
        HighLevelRewardKey(group, value), ContentsData::HighLevelReward{group, value});
}

void OrderController::DropHighLevelReward(int32_t group, int32_t value) {
    UserAPI::GetContentsData().highLevelRewards.erase(HighLevelRewardKey(group, value));
}

void OrderController::CompleteOrder(const Order& order) {
    auto& data = UserAPI::GetOrderData();
    auto& active = data.activeOrders;
    auto it = std::find_if(active.begin(), active.end(),
                           [&](const Order& o) { return SameOrder(o.Prop, order.Prop); });
    // An order that is not in the list is no error: the sale still counts and the steps below
    // still run.
    if (it != active.end()) {
        active.erase(it);
    }
    UserAPI::GetPassData().salesCount += 1;
    GameEvents::OnChangedPass().Raise();

    int32_t originGroup = order.Prop.originGroup;
    if (originGroup != 0) {
        // The replacement comes from an origin that can order now, so a generator that is
        // still unlocking never swallows it.
        auto servable = ServableOrigins();
        if (!servable.empty()) {
            int32_t pick = order_random::Between(OrderManager::Random(), 0,
                                                 static_cast<int32_t>(servable.size()) - 1);
            CreateOrder(servable[pick], -1);
        }
    }
    // The bar never runs empty while any generator can order.
    if (active.empty() && data.pendingOrders.empty()) {
        // This catches the cases where nothing was queued above: an order without an origin, no
        // servable origin, or a CreateOrder that gave up.
        if (auto fresh = CreateNewOrder()) {
            data.pendingOrders.push_back(std::move(*fresh));
        }
    }

    // An empty bar resets the counter before it is read, so the release below is sure to run and
    // the queued order does not wait behind an empty bar.
    if (active.empty()) {
        engine::PlayerPrefs::SetInt(kRepeatOrderCountKey, kRepeatOrderCount);
    }
    // The value before the decrement decides. Starting from 3, the completions that read 3, 2 and
    // 1 release the queue; the one that reads 0, and those after it, raise OnFixedOrderComplete
    // and leave the queue waiting until the counter is reset or another call releases it.
    int count = engine::PlayerPrefs::GetInt(kRepeatOrderCountKey, kRepeatOrderCount);
    engine::PlayerPrefs::SetInt(kRepeatOrderCountKey, count - 1);
    if (count > 0) {
        TryCreatePendingOrders();
    } else {
        GameEvents::OnFixedOrderComplete().Raise(originGroup);
    }
}

void OrderController::RefreshOrders() {
    auto& data = UserAPI::GetOrderData();
    size_t total = data.activeOrders.size() + data.pendingOrders.size();
    // At least the two orders a fresh bar starts with, at most five.
    size_t n = std::clamp<size_t>(total, 2, 5);
    // The count is taken before the clearing: 0 orders give 2, 3 stay 3 and 8 become 5. Both lists
    // are emptied before any order is made, so an old ShopType::C order cannot rule out a new one.
    data.activeOrders.clear();
    data.pendingOrders.clear();
    for (size_t i = 0; i < n; ++i) {
        if (auto order = CreateNewOrder()) {
            data.pendingOrders.push_back(std::move(*order));
        }
    }
    TryCreatePendingOrders();
    engine::PlayerPrefs::SetInt(kRepeatOrderCountKey, kRepeatOrderCount);
}

void OrderController::TryCreatePendingOrders() {
    auto& data = UserAPI::GetOrderData();
    while (!data.pendingOrders.empty()) {
        // The order is copied out and moved between the lists before it is announced, so a
        // listener finds both already updated. As each goes to the front, queued orders 1, 2, 3
        // and a shown order 9 end as 3, 2, 1, 9.
        Order order = data.pendingOrders.front();
        data.pendingOrders.erase(data.pendingOrders.begin());
        data.activeOrders.insert(data.activeOrders.begin(), order);
        ShowOrder(order);
    }
}

void OrderController::ShowOrder(const Order& order) {
    if (onReleaseOrder_.handlerCount() > 0) {
        onReleaseOrder_.Raise(order);
    } else {
        GameEvents::OnOrderStart().Raise(order);
    }
}

bool OrderController::IsValidOrder(const OrderProperty& prop) const {
    try {
        if (prop.MergeItems.empty() || prop.RewardItems.empty()) {
            return false;
        }
        bool hasC = false;
        for (const auto& item : prop.MergeItems) {
            // The highest values that pass are 12 for A, 10 for B and 6 for C; other types have no
            // limit here.
            if ((item.Type == ShopType::A && item.value > 12) ||
                (item.Type == ShopType::B && item.value > 10) ||
                (item.Type == ShopType::C && item.value >= 7)) {
                return false;
            }
            hasC = hasC || item.Type == ShopType::C;
        }
        if (hasC && IsCOrderAlready(prop)) {
            return false;
        }
        for (const auto& item : prop.MergeItems) {
            if (mgr_.Items().BoardItemName(item.group, item.value).starts_with('@')) {
                return false;
            }
        }
        return true;
    } catch (const std::exception& e) {
        // An order that cannot be checked counts as invalid, so ActiveOrders drops it and
        // CreateNewOrder tries another.
        engine::Log::Error("OrderController", "Order validation error: {}", e.what());
        return false;
    }
}

bool OrderController::IsCOrderAlready(const OrderProperty& prop) const {
    if (!HasCItem(prop)) {
        return false;
    }
    try {
        const auto& data = UserAPI::GetOrderData();
        for (const auto* list : {&data.activeOrders, &data.pendingOrders}) {
            for (const auto& order : *list) {
                // The order itself is skipped, since ActiveOrders checks orders that already stand
                // in the list and each C order would otherwise block itself.
                if (!SameOrder(order.Prop, prop) && HasCItem(order.Prop)) {
                    return true;
                }
            }
        }
    } catch (const std::exception& e) {
        // A failure here falls through to false, so it does not block the order, while a failure
        // in IsValidOrder does.
        engine::Log::Error("OrderController", "Error in IsCOrderAlready: {}", e.what());
    }
    return false;
}

bool OrderController::HasEventOrder(int32_t originGroup) const {
    const auto& active = UserAPI::GetOrderData().activeOrders;
    return std::any_of(active.begin(), active.end(), [originGroup](const Order& o) {
        return o.Prop.originGroup == originGroup && o.Prop.eventOrder;
    });
}

int32_t OrderController::GetTotalOrderNum(int32_t originGroup) const {
    const OrderOrigin* origin = mgr_.GetOrderOrigin(originGroup);
    return origin ? origin->OrderNums() : 0;
}

} // namespace game
