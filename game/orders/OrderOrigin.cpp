/*
 * Turns an origin's table rows and the seeded random stream into customer orders. CreateOrder
 * takes the next number from the save record, finds the row that serves it, draws the items, then
 * works out customer and rewards from them. The draws share one stream, so adding, removing or
 * reordering one shifts what later draws give for the same seed.
 */
#include "game/orders/OrderOrigin.h"

#include <algorithm>
#include <set>
#include <utility>

#include "game/data/RandomPicker.h"
#include "game/data/UserAPI.h"
#include "game/orders/OrderManager.h"
#include "game/orders/OrderRandom.h"

namespace game {

namespace {

// The levels an order may ask of a chain: the shop type caps them, other chains stop at their
// top.
int32_t LevelCap(const IOrderItems& items, int32_t chain) {
    // The chain's last row decides the cap, so the rows must come with the top level at the end.
    auto rows = items.GetItemProps(chain);
    if (rows.empty()) {
        return 0;
    }
    switch (rows.back()->shopType) {
    case ShopType::A:
        return 12;
    case ShopType::B:
        return 10;
    case ShopType::C:
        return 6;
    default:
        return rows.back()->value;
    }
}

ShopType TopShopType(const IOrderItems& items, int32_t chain) {
    auto rows = items.GetItemProps(chain);
    return rows.empty() ? ShopType::None : rows.back()->shopType;
}

} // namespace

OrderOrigin::OrderOrigin(int32_t group, std::vector<OrderOriginProperty> props,
                         const OrderManager& mgr)
    : Group(group), props_(std::move(props)), mgr_(mgr) {}

std::string OrderOrigin::LatestOrderNumKey(int32_t group) {
    return "order/origin_" + std::to_string(group) + "/latest_idx";
}

int32_t OrderOrigin::GetLatestOrderNum() const {
    const auto& nums = UserAPI::GetOrderData().lastOrderNum;
    auto it = nums.find(LatestOrderNumKey(Group));
    return it == nums.end() ? 0 : it->second;
}

void OrderOrigin::SetLatestOrderNum(int32_t idx) {
    UserAPI::GetOrderData().lastOrderNum.insert_or_assign(LatestOrderNumKey(Group), idx);
}

// The range is an exclusive end: with ranges 10 and 20, number 9 takes the first row, 10 and 19
// the second, and 20 or more falls back to the second as the last.
const OrderOriginProperty* OrderOrigin::GetPropAtOrderNum(int32_t num) const {
    for (const auto& row : props_) {
        if (num < row.orderNumRange) {
            return &row;
        }
    }
    return props_.empty() ? nullptr : &props_.back();
}

OrderOrigin::MergeItems OrderOrigin::CreateMergeItems(const OrderOriginProperty& prop,
                                                      int32_t eventGroup) const {
    auto& random = OrderManager::Random();
    const IOrderItems& items = mgr_.Items();

    std::vector<int32_t> counts;
    // Lists the counts for the weighted pick: 1 to 3 gives 1, 2 and 3, weighed by the row's rates.
    // A maximum below the minimum leaves the list empty, and then the minimum is used, raised to
    // at least 1.
    for (int32_t c = prop.orderCountMin; c <= prop.orderCountMax; ++c) {
        counts.push_back(c);
    }
    int32_t count =
        counts.empty()
            ? std::max(prop.orderCountMin, 1)
            : RandomPicker<int32_t>(counts, prop.orderCountRates).PickRandomValue(random);

    MergeItems out;
    std::vector<int32_t> chains;
    // An event item needs an origin that has one and no event order already open for it. The count
    // is then redrawn as 1 or 2, replacing the table's pick.
    if (items.HasOriginItem(Group) && !mgr_.Ctr().HasEventOrder(Group)) {
        if (eventGroup != -1) {
            chains.push_back(eventGroup);
            count = order_random::Between(random, 1, 2);
            out.EventItem = true;
        } else if (order_random::Percent(random) <= 25) {
            auto spawns = items.GetEventSpawnGroups(Group);
            if (!spawns.empty()) {
                chains.insert(chains.end(), spawns.begin(), spawns.end());
                count = order_random::Between(random, 1, 2);
                out.EventItem = true;
            }
        }
    }
    auto own = items.GetItemProps(Group);
    if (!own.empty()) {
        chains.insert(chains.end(), own.back()->spawnGroupIds.begin(),
                      own.back()->spawnGroupIds.end());
    }
    if (chains.empty()) {
        return out;
    }

    std::set<int32_t> used;
    for (int32_t i = 0; i < count; ++i) {
        int32_t chain =
            chains[order_random::Between(random, 0, static_cast<int32_t>(chains.size()) - 1)];
        int32_t cap = LevelCap(items, chain);
        int32_t lo = prop.mergeScopeMin;
        int32_t hi = std::min(prop.mergeScopeMax, cap);
        // A chain that ends below the scope is asked for its cap: scope 5 to 8 with cap 4 draws
        // from 4 to 4.
        int32_t level = order_random::Between(random, std::min(lo, cap), hi);
        if (hi - lo + 1 >= 2) {
            // Keeps levels distinct across the order, whatever the chain, while at least two
            // levels of the range are free, so the loop can end. If every chain allows 2 to 5, the
            // first three items differ and a fourth may repeat one.
            if (static_cast<int32_t>(used.size()) < hi - lo) {
                while (used.contains(level)) {
                    level = order_random::Between(random, lo, hi);
                }
            }
            used.insert(level);
        }
        out.Items.emplace_back(TopShopType(items, chain), chain, level);
    }
    return out;
}

std::vector<OrderProperty::OrderRewardItem>
OrderOrigin::CreateRewards(const OrderOriginProperty& prop, int32_t orderNum,
                           int32_t orderLen) const {
    std::vector<OrderProperty::OrderRewardItem> rewards;
    int32_t gold = orderLen <= 1   ? prop.rewardGold1
                   : orderLen == 2 ? prop.rewardGold2
                                   : prop.rewardGold3;
    rewards.push_back({0, 0, ItemType::Gold, gold});
    int32_t exp = orderLen <= 1   ? prop.rewardExp1
                  : orderLen == 2 ? prop.rewardExp2
                                  : prop.rewardExp3;
    if (exp > 0) {
        rewards.push_back({0, 0, ItemType::Exp, exp});
    }
    bool energy = false;
    // A rate of 30 pays on rolls 1 to 30, -1 never pays, and other values below 1, such as 0, pay
    // on order numbers 10, 20, 30 and so on.
    if (prop.energySpawnRate >= 1) {
        energy = order_random::Percent(OrderManager::Random()) <= prop.energySpawnRate;
    } else if (prop.energySpawnRate != -1) {
        energy = orderNum % 10 == 0;
    }
    if (energy) {
        rewards.push_back({kEnergyRewardGroup, prop.energySpawnValue, ItemType::BoardItem, 1});
    }
    return rewards;
}

Order OrderOrigin::CreateOrder(int32_t eventGroup) {
    int32_t latest = GetLatestOrderNum();
    int32_t num = latest + 1;
    OrderProperty prop;
    prop.originGroup = Group;
    prop.orderNum = num;
    prop.destroyAfterComplete = eventGroup != -1;
    // Saved before the row is looked up, so the number is used up even when an order without items
    // is returned below.
    SetLatestOrderNum(num);
    const OrderOriginProperty* row = GetPropAtOrderNum(num);
    if (!row) {
        return Order(std::move(prop));
    }

    auto merge = CreateMergeItems(*row, eventGroup);
    // The café's first two customers ask for what the first merges make.
    if (Group == 200 && latest <= 1) {
        // Order 1 asks for level 2 and order 2 for level 3. The normal draw has already run and
        // moved the random stream.
        merge.Items = {MergeItemProperty(ShopType::Origin, 1, latest == 0 ? 2 : 3)};
        merge.EventItem = false;
    }

    auto& random = OrderManager::Random();
    int32_t customer = 0;
    if (merge.EventItem && !merge.Items.empty()) {
        customer = mgr_.Items().EventOrderCustomer(merge.Items.front().group);
    }
    if (customer == 0 && !row->customerCharacterIds.empty()) {
        const auto& ids = row->customerCharacterIds;
        customer = ids[order_random::Between(random, 0, static_cast<int32_t>(ids.size()) - 1)];
    }

    // Rewards depend on the item count, so they are made before the items are moved away.
    prop.RewardItems = CreateRewards(*row, num, static_cast<int32_t>(merge.Items.size()));
    prop.MergeItems = std::move(merge.Items);
    prop.eventOrder = merge.EventItem;
    prop.characterId = customer;
    return Order(std::move(prop));
}

} // namespace game
