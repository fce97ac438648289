/*
 * Decides when a scripted order may fire and builds that order at random from the tables.
 * IsTriggeringEnable reads the origins' order counts and a created flag in the save record;
 * CreateEventOrder tests neither, so that check belongs to whoever picks the event. It draws the
 * requested items, then converts the reward columns, and sets the flag last, which leaves a failed
 * event free to be tried again.
 */
#include "game/orders/OrderEvent.h"

#include <algorithm>
#include <exception>
#include <set>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "game/data/UserAPI.h"
#include "game/orders/OrderManager.h"
#include "game/orders/OrderRandom.h"

namespace game {

OrderEvent::OrderEvent(OrderEventProperty prop, const OrderManager& mgr)
    : prop_(std::move(prop)), mgr_(mgr) {}

// The flag belongs to the pair of trigger numbers: 30 and 5 give 30_5/created, and two rows with
// the same pair would share it.
std::string OrderEvent::CreatedKey() const {
    return std::to_string(prop_.triggerTotalOrderNum) + "_" +
           std::to_string(prop_.triggerOrderNum) + "/created";
}

bool OrderEvent::IsCreated() const {
    const auto& flags = UserAPI::GetOrderData().orderEvents;
    auto it = flags.find(CreatedKey());
    return it != flags.end() && it->second;
}

void OrderEvent::SetCreated(bool created) {
    UserAPI::GetOrderData().orderEvents.insert_or_assign(CreatedKey(), created);
}

bool OrderEvent::IsTriggeringEnable() const {
    if (IsCreated()) {
        return false;
    }
    size_t registered = 0;
    for (int32_t group : prop_.originGroups) {
        const OrderOrigin* origin = mgr_.GetOrderOrigin(group);
        if (!origin) {
            continue;
        }
        if (origin->OrderNums() < prop_.triggerOrderNum) {
            return false;
        }
        ++registered;
    }
    // Unregistered origins are passed over in the loop and then fail this count: with three groups
    // named and two registered, 2 is not 3. An event that names no groups passes with 0 against 0.
    return registered == prop_.originGroups.size();
}

std::optional<Order> OrderEvent::CreateEventOrder() {
    try {
        auto& random = OrderManager::Random();
        const IOrderItems& items = mgr_.Items();
        if (prop_.originGroups.empty() && prop_.requiredOriginGroup == 0) {
            throw std::runtime_error("the event names no origin");
        }
        int32_t count = order_random::Between(random, prop_.orderCountMin, prop_.orderCountMax);
        std::set<int32_t> used;
        std::vector<MergeItemProperty> merge;
        for (int32_t i = 0; i < count; ++i) {
            int32_t level = order_random::Between(random, prop_.mergeScopeMin, prop_.mergeScopeMax);
            int32_t origin = 0;
            if (i == 0 && prop_.requiredOriginGroup != 0) {
                origin = prop_.requiredOriginGroup;
            } else {
                // Origins not used yet are preferred, each counted once. With groups 1 and 2, no
                // required origin and three items, the first two items take one group each and the
                // third draws from the whole list again.
                std::vector<int32_t> free;
                for (int32_t g : prop_.originGroups) {
                    if (!used.contains(g) && std::find(free.begin(), free.end(), g) == free.end()) {
                        free.push_back(g);
                    }
                }
                const auto& pool = free.empty() ? prop_.originGroups : free;
                origin =
                    pool[order_random::Between(random, 0, static_cast<int32_t>(pool.size()) - 1)];
            }
            used.insert(origin);
            auto originRows = items.GetItemProps(origin);
            // Only the last row's spawn groups are used, so an origin without any there fails the
            // whole event.
            if (originRows.empty() || originRows.back()->spawnGroupIds.empty()) {
                throw std::runtime_error("origin " + std::to_string(origin) + " spawns no chain");
            }
            const auto& spawns = originRows.back()->spawnGroupIds;
            int32_t chain =
                spawns[order_random::Between(random, 0, static_cast<int32_t>(spawns.size()) - 1)];
            // The chain's last row supplies the shop type and caps the level: a drawn level of 9
            // becomes 7 when that row's value is 7.
            auto chainRows = items.GetItemProps(chain);
            if (chainRows.empty()) {
                throw std::runtime_error("chain " + std::to_string(chain) + " has no rows");
            }
            // The shop type is the requested chain's, so the one-open-C-order rule sees it.
            merge.emplace_back(chainRows.back()->shopType, chain,
                               std::min(level, chainRows.back()->value));
        }

        OrderProperty prop;
        for (size_t i = 0; i < prop_.rewardItems.size(); ++i) {
            OrderProperty::OrderRewardItem reward;
            reward.RewardType = prop_.rewardItems[i];
            reward.Qty = i < prop_.rewardItemsQty.size() ? prop_.rewardItemsQty[i] : 0;
            if (i < prop_.rewardValues.size()) {
                const std::string& text = prop_.rewardValues[i];
                auto sep = text.find('_');
                // Only text with exactly one separator is read: 5_3 gives Group 5 and Value 3,
                // while 5 or 5_3_1 leaves both at their defaults.
                if (sep != std::string::npos && text.find('_', sep + 1) == std::string::npos) {
                    try {
                        reward.Group = std::stoi(text.substr(0, sep));
                        reward.Value = std::stoi(text.substr(sep + 1));
                    } catch (const std::exception&) {
                        // When only the second number fails to parse, Group is already set;
                        // clearing both makes PayRewards treat the row as a wallet reward and not
                        // as half an item.
                        reward.Group = 0;
                        reward.Value = 0;
                    }
                }
            }
            prop.RewardItems.push_back(reward);
        }
        prop.MergeItems = std::move(merge);
        prop.characterId = prop_.customerCharacterId;
        prop.triggerTotalOrderNum = prop_.triggerTotalOrderNum;
        prop.triggerOrderNum = prop_.triggerOrderNum;
        prop.destroyAfterComplete = true;
        SetCreated(true);
        return Order(std::move(prop));
    } catch (const std::exception& e) {
        engine::Log::Error("OrderEvent", "Error in CreateOrder for event {}_{}: {}",
                           prop_.triggerTotalOrderNum, prop_.triggerOrderNum, e.what());
        return std::nullopt;
    }
}

} // namespace game
