/*
 * Makes the numbered fixed orders, keeps the one on offer and settles it on delivery.
 * FixedOrderOrigin turns a table row into an order with random picks, FixedOrderController keeps
 * the day's count and the current order, and FixedOrderManager owns both and pays the rewards. An
 * order goes from CreateFixedOrder through CreateNewOrder into the save record, and DeliverOrder
 * later pays it, announces it and has the controller count and clear it. The latest number and the
 * offered order live in the user's order data, the day's count in PlayerPrefs, so the two are
 * stored separately.
 */
#include "game/orders/FixedOrderManager.h"

#include <algorithm>
#include <exception>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/GameEvents.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameRun.h"
#include "game/data/RandomPicker.h"
#include "game/data/UserAPI.h"
#include "game/data/WalletLinks.h"
#include "game/orders/OrderManager.h"
#include "game/orders/OrderRandom.h"
#include "game/unlocks/GameUnlockContents.h"

namespace game {

namespace {
constexpr const char* kSource = "FixedOrderManager";
}

// --- the line's numbers and orders ------------------------------------------------------------

int32_t FixedOrderOrigin::FixedOrderNum() const {
    // A record without the key has made no fixed order yet and reads as 0, which makes the first
    // order number 1.
    const auto& counts = UserAPI::GetOrderData().fixedOrderCount;
    auto it = counts.find(kLatestIdxKey);
    return it == counts.end() ? 0 : it->second;
}

void FixedOrderOrigin::SetFixedOrderNum(int32_t num) {
    UserAPI::GetOrderData().fixedOrderCount.insert_or_assign(kLatestIdxKey, num);
}

// orderNumRange is an exclusive upper bound and the first match wins, so the rows must stand in
// rising order. With ranges 10 and 30, number 9 gets the first row, 10 the second, and 30 none.
const OrderFixedProperty* FixedOrderOrigin::GetPropAtOrderNum(int32_t num) const {
    for (const auto& row : props_) {
        if (num < row.orderNumRange) {
            return &row;
        }
    }
    return nullptr;
}

std::vector<MergeItemProperty>
FixedOrderOrigin::CreateMergeItems(const OrderFixedProperty& prop,
                                   const BoardItemProperty& originItemProp) const {
    auto& random = OrderManager::Random();
    std::vector<MergeItemProperty> out;
    const auto& chains = originItemProp.spawnGroupIds;
    if (chains.empty()) {
        return out;
    }
    // A row with minimum 1 and maximum 3 offers the counts 1, 2 and 3 to the picker along with
    // orderCountRates. A maximum below the minimum leaves the list empty, and the minimum is used
    // instead, raised to at least 1.
    std::vector<int32_t> counts;
    for (int32_t c = prop.orderCountMin; c <= prop.orderCountMax; ++c) {
        counts.push_back(c);
    }
    int32_t count =
        counts.empty()
            ? std::max(prop.orderCountMin, 1)
            : RandomPicker<int32_t>(counts, prop.orderCountRates).PickRandomValue(random);
    // Levels already asked for, shared by all chains of this order, so two different chains also
    // avoid asking for the same level.
    std::set<int32_t> used;
    for (int32_t i = 0; i < count; ++i) {
        int32_t chain =
            chains[order_random::Between(random, 0, static_cast<int32_t>(chains.size()) - 1)];
        int32_t top = items_.GetLastValueInProps(chain);
        // A chain without rows is skipped, not drawn again, so the order can end up with fewer
        // items than count, or with none; CreateFixedOrder turns down the empty case.
        if (top == 0) {
            continue;
        }
        // Cuts the row's scope to what the chain has. A scope of 6 to 8 on a chain ending at 7
        // gives 6 to 7; on one ending at 5 both bounds become 5.
        int32_t hi = std::min(prop.mergeScopeMax, top);
        // A row asking for more than the chain has gets the chain's top item.
        int32_t lo = std::min(prop.mergeScopeMin, hi);
        int32_t level = order_random::Between(random, lo, hi);
        if (hi - lo + 1 >= 2) {
            // Redraws only while fewer levels are used than the range holds, so a free one exists
            // and the loop can end. For levels 3 to 5 the second item is redrawn until it differs
            // from the first; with two levels used, the third draw stays as it falls.
            if (static_cast<int32_t>(used.size()) < hi - lo) {
                while (used.contains(level)) {
                    level = order_random::Between(random, lo, hi);
                }
            }
            used.insert(level);
        }
        out.emplace_back(ShopType::Origin, chain, level);
    }
    return out;
}

std::vector<OrderProperty::OrderRewardItem>
FixedOrderOrigin::CreateRewards(const OrderFixedProperty& prop) {
    std::vector<OrderProperty::OrderRewardItem> rewards;
    for (const auto& reward : prop.rewards) {
        // Rows may carry reward entries with no quantity; those are left out of the order.
        if (reward.quantity >= 1) {
            rewards.push_back({reward.group, reward.value, reward.type, reward.quantity});
        }
    }
    return rewards;
}

// The number is stored only at the end, once the order is complete. Every failure returns before
// that, so the next attempt tries the same number again.
std::optional<Order> FixedOrderOrigin::CreateFixedOrder() {
    int32_t num = FixedOrderNum() + 1;
    const auto* row = GetPropAtOrderNum(num);
    if (!row || row->originGroups.empty()) {
        engine::Log::Error(kSource, "no fixed-order row serves order {}", num);
        return std::nullopt;
    }
    int32_t group = RandomPicker<int32_t>(row->originGroups, row->originGroupRate)
                        .PickRandomValue(OrderManager::Random());
    auto rows = items_.GetItemProps(group);
    if (rows.empty()) {
        engine::Log::Error(kSource, "fixed order {} picked generator {}, which has no rows", num,
                           group);
        return std::nullopt;
    }
    // The generator's last row, its top item, decides which chains the order can ask for.
    auto merge = CreateMergeItems(*row, *rows.back());
    if (merge.empty()) {
        engine::Log::Error(kSource, "fixed order {}: generator {} has no chain to ask for", num,
                           group);
        return std::nullopt;
    }
    OrderProperty prop;
    prop.originGroup = group;
    prop.orderNum = num;
    prop.MergeItems = std::move(merge);
    prop.characterId = 0;
    prop.RewardItems = CreateRewards(*row);
    SetFixedOrderNum(num);
    return Order(std::move(prop));
}

// --- the day's count and the order on offer ---------------------------------------------------

void FixedOrderController::UpdateDLC() {
    // Created on first use and then kept, with the same id as the stored count.
    if (!dlc_) {
        dlc_ = std::make_unique<DateLifeCycle>(DateLifeCycle::Type::Day, kDailyCountKey,
                                               std::function<void()>{}, clock_);
    }
    // The count is zeroed together with the start of a new period, so deliveries made after this
    // belong to the new day.
    if (dlc_->CheckExpired()) {
        engine::PlayerPrefs::SetInt(kDailyCountKey, 0);
        dlc_->RefreshEndDate();
    }
}

int FixedOrderController::DailyCount() {
    UpdateDLC();
    return engine::PlayerPrefs::GetInt(kDailyCountKey, 0);
}

void FixedOrderController::SetDailyCount(int count) {
    engine::PlayerPrefs::SetInt(kDailyCountKey, count);
}

// Replaces both the current order and the saved one, also when creation fails: both are then
// empty. The daily and final limits are not checked here; HasNextOrder answers that beforehand.
std::optional<Order> FixedOrderController::CreateNewOrder() {
    auto order = mgr_.Origin().CreateFixedOrder();
    currentOrder_ = order;
    UserAPI::GetOrderData().activeFixedOrder = order;
    return order;
}

void FixedOrderController::CreateOrder() {
    auto order = CreateNewOrder();
    // By the time the event is raised the order is already in the record, so listeners find the
    // same order there.
    if (order) {
        OnInsertFixedOrder.Raise(*order);
    }
}

std::optional<Order> FixedOrderController::SetLoadCurrentOrder() {
    currentOrder_ = UserAPI::GetOrderData().activeFixedOrder;
    return currentOrder_;
}

bool FixedOrderController::IsCellShown() {
    // DailyCount may start a new day as it reads, so a cell hidden after ten deliveries comes back
    // with the first check of the next day.
    if (!GameUnlockContents::unlockFixedOrder() || DailyCount() >= kMaxDailyCount) {
        return false;
    }
    // An order made but not delivered is still offered, order 99 too.
    return UserAPI::GetOrderData().activeFixedOrder.has_value() ||
           mgr_.Origin().FixedOrderNum() < kLastOrderNum;
}

bool FixedOrderController::HasNextOrder() {
    // FixedOrderNum counts orders made, not delivered: at 98 there is one more to make, at 99
    // none.
    return DailyCount() < kMaxDailyCount && mgr_.Origin().FixedOrderNum() < kLastOrderNum;
}

void FixedOrderController::CompleteOrder(const Order& order) {
    // A mismatch is only logged; the delivery is still counted and the offer cleared.
    if (!currentOrder_ || currentOrder_->Prop.orderNum != order.Prop.orderNum ||
        currentOrder_->Prop.originGroup != order.Prop.originGroup) {
        engine::Log::Error(kSource, "order is not the same as the current order");
    }
    // Reading through DailyCount first lets a new day reset the count: after ten deliveries
    // yesterday, today's first one stores 1, not 11.
    SetDailyCount(DailyCount() + 1);
    currentOrder_.reset();
    UserAPI::GetOrderData().activeFixedOrder.reset();
    GameEvents::OnFixedOrderComplete().Raise(order.Prop.originGroup);
}

// --- the manager ------------------------------------------------------------------------------

FixedOrderManager* FixedOrderManager::Current() {
    auto* state = GameRun::FindCurrent<RunState>();
    return state ? state->current : nullptr;
}

// The controller gets a reference to a manager still under construction, so its constructor may
// only store it. The manager registers itself with the current run, if there is one, for Current
// to find.
FixedOrderManager::FixedOrderManager(const OrderFixedData& data, const IOrderItems& items,
                                     DateLifeCycle::Clock clock)
    : data_(data), items_(items), origin_(data.properties, items), ctr_(*this, std::move(clock)) {
    if (auto* state = GameRun::FindCurrent<RunState>()) {
        state->current = this;
    }
    report_ = engine::StateReport::Add("fixedOrders", [this] { return Report(); });
}

FixedOrderManager::~FixedOrderManager() {
    // Clears the entry only if it is still this manager, so one that registered later stays
    // reachable.
    if (auto* state = GameRun::FindCurrent<RunState>(); state && state->current == this) {
        state->current = nullptr;
    }
}

void FixedOrderManager::CompleteOrder(const Order& order) {
    try {
        // Raised before the controller clears the order, so listeners still find it on offer in
        // the record.
        GameEvents::OnOrderComplete().Raise(order);
        ctr_.CompleteOrder(order);
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "{}", e.what());
    }
}

void FixedOrderManager::PayRewards(const Order& order) {
    for (const auto& reward : order.Prop.RewardItems) {
        // Each reward has its own guarded call, and a return inside leaves only that reward; the
        // loop goes on to the next.
        engine::Engine::Guard("fixed order reward", [&] {
            // A non-zero group marks a board item whatever the reward type says. Everything else
            // is paid by type and quantity alone.
            if (reward.RewardType == ItemType::BoardItem || reward.Group != 0) {
                auto* box = WalletLinks::Get().eventBox();
                if (!box) {
                    engine::Log::Error(kSource, "no event box takes the reward item {}_{}",
                                       reward.Group, reward.Value);
                    return;
                }
                // The box takes one item per call, so a quantity of 3 makes three calls.
                for (int32_t i = 0; i < reward.Qty; ++i) {
                    box->AddEventItem(reward.Group, reward.Value);
                }
                return;
            }
            GameItemProvider::Provide(reward.RewardType, reward.Qty);
        });
    }
}

void FixedOrderManager::DeliverOrder(const Order& order) {
    // Paid while the order is still the current one; completing it clears the offer.
    PayRewards(order);
    CompleteOrder(order);
}

nlohmann::ordered_json FixedOrderManager::Report() {
    nlohmann::ordered_json out;
    out["unlocked"] = GameUnlockContents::unlockFixedOrder();
    out["number"] = origin_.FixedOrderNum();
    // Not a plain read: it can begin a new day and reset the stored count, like every call of
    // DailyCount.
    out["today"] = ctr_.DailyCount();
    const auto& active = UserAPI::GetOrderData().activeFixedOrder;
    if (active) {
        auto items = nlohmann::ordered_json::array();
        for (const auto& item : active->Items) {
            items.push_back({{"group", item.Group}, {"value", item.Value}});
        }
        out["offered"] = {{"number", active->Prop.orderNum},
                          {"origin", active->Prop.originGroup},
                          {"items", std::move(items)}};
    } else {
        out["offered"] = nullptr;
    }
    return out;
}

// Changes the record in memory only; Save has to follow for it to be written. Calling it again
// leaves the same two flags set.
void FixedOrderManager::MarkStarted() {
    auto& contents = UserAPI::GetContentsData();
    contents.UnLockContents.insert_or_assign(UnLockContent::FixedOrder, true);
    contents.UniquePopupOpen.insert_or_assign(UnLockContent::FixedOrder, true);
}

void FixedOrderManager::Save() {
    UserAPI::SaveAllData(false);
}

} // namespace game
