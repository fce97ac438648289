/*
 * Backs the order code's item and board interfaces with plain rows and maps held in memory, so a
 * test decides what every lookup and count returns. The item rows are built in the constructor and
 * handed out by pointer, so the item object has to outlive whatever keeps those pointers. Board
 * and inventory counts are set by writing the public maps directly; Take lowers them and logs what
 * left, so a test can compare stock and log afterwards. The free functions build an origin row or
 * an order and turn an order into a short label for comparing lists.
 */
#pragma once
// A small item world for the order tests: a few chains, four generators and helpers that make
// origin rows and orders.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/data/Order.h"
#include "game/data/tables/OrderOriginData.h"
#include "game/orders/IOrderBoard.h"
#include "game/orders/IOrderItems.h"

namespace orders_test {

using game::MergeItemProperty;
using game::Order;
using game::OrderProperty;
using game::ShopType;

// Chains: 1 (A, 10 levels), 2 (B, 9), 3 (C, 8) and the generators 200 (spawns 1 and 2), 700
// (spawns 3), 800 (spawns 1, still unlocking over time), 900 (spawns 1, 2 rows only), 950
// (spawns nothing) and 990 (spawns 2).
class FakeItems : public game::IOrderItems {
public:
    FakeItems() {
        AddChain(1, game::MergeItemType::Object, ShopType::A, 10);
        AddChain(2, game::MergeItemType::Object, ShopType::B, 9);
        AddChain(3, game::MergeItemType::Object, ShopType::C, 8);
        AddChain(200, game::MergeItemType::Origin, ShopType::Origin, 8, {1, 2});
        AddChain(700, game::MergeItemType::Origin, ShopType::Origin, 8, {3});
        AddChain(800, game::MergeItemType::Origin, ShopType::Origin, 3, {1}, 60);
        AddChain(900, game::MergeItemType::Origin, ShopType::Origin, 2, {1});
        AddChain(950, game::MergeItemType::Origin, ShopType::Origin, 2);
        AddChain(990, game::MergeItemType::Origin, ShopType::Origin, 4, {2});
    }
    // A linear search that returns a pointer into rows_. The pointer stays valid because rows_
    // grows only during construction; adding rows later could move them. A level past the end of a
    // chain, such as 3 with value 9, gives null.
    const game::BoardItemProperty* GetItemProp(int32_t group, int32_t value) const override {
        for (const auto& row : rows_) {
            if (row.group == group && row.value == value) {
                return &row;
            }
        }
        return nullptr;
    }
    // Rows come back in rising level order because AddChain pushes values from 1 upwards. An
    // unknown group gives an empty list.
    std::vector<const game::BoardItemProperty*> GetItemProps(int32_t group) const override {
        std::vector<const game::BoardItemProperty*> out;
        for (const auto& row : rows_) {
            if (row.group == group) {
                out.push_back(&row);
            }
        }
        return out;
    }
    // This list is kept by hand, apart from the rows: 950 has rows of the Origin kind and still
    // answers false. A generator chain added in the constructor has to be added here too.
    bool HasOriginItem(int32_t group) const override {
        return group == 200 || group == 700 || group == 800 || group == 900 || group == 990;
    }
    std::vector<int32_t> GetEventSpawnGroups(int32_t group) const override {
        auto it = eventSpawns.find(group);
        return it == eventSpawns.end() ? std::vector<int32_t>{} : it->second;
    }
    // Putting "1_3" into unnamed makes level 3 of chain 1 return "@item_name_1_3" instead of "name
    // 1_3", which lets a test tell an item without a name from a named one.
    std::string BoardItemName(int32_t group, int32_t value) const override {
        std::string id = std::to_string(group) + "_" + std::to_string(value);
        return unnamed.contains(id) ? "@item_name_" + id : "name " + id;
    }
    int32_t EventOrderCustomer(int32_t) const override { return 0; }

    std::map<int32_t, std::vector<int32_t>> eventSpawns;
    std::set<std::string> unnamed;

private:
    void AddChain(int32_t group, game::MergeItemType kind, ShopType shop, int32_t levels,
                  std::vector<int32_t> spawns = {}, int32_t unlockDuration = 0) {
        for (int32_t v = 1; v <= levels; ++v) {
            game::BoardItemProperty row;
            row.group = group;
            row.value = v;
            row.mergeItemType = kind;
            row.shopType = shop;
            row.spawnGroupIds = spawns;
            row.unlockDuration = unlockDuration;
            rows_.push_back(row);
        }
    }
    std::vector<game::BoardItemProperty> rows_;
};

inline game::OrderOriginProperty OriginRow(int32_t group, int32_t range = 1000000) {
    return {.originGroup = group,
            .orderNumRange = range,
            .mergeScopeMin = 2,
            .mergeScopeMax = 5,
            .orderCountMin = 1,
            .orderCountMax = 2,
            .rewardGold1 = 10,
            .rewardGold2 = 25,
            .rewardGold3 = 40,
            .customerCharacterIds = {101, 102},
            .orderCountRates = {50, 50},
            .energySpawnRate = -1,
            .energySpawnValue = 1};
}

inline Order MakeOrder(int32_t origin, int32_t num, std::vector<MergeItemProperty> items) {
    OrderProperty prop;
    prop.originGroup = origin;
    prop.orderNum = num;
    prop.MergeItems = std::move(items);
    prop.RewardItems = {{0, 0, game::ItemType::Gold, 10}};
    return Order(prop);
}

// An origin group of 0 marks an event order, which is labelled by its trigger number, as in "event
// 5". Others read like "200#3", the group and then the order number.
inline std::string Id(const OrderProperty& p) {
    return p.originGroup == 0 ? "event " + std::to_string(p.triggerTotalOrderNum)
                              : std::to_string(p.originGroup) + "#" + std::to_string(p.orderNum);
}

// The board and inventory as the order bar sees them: counts per item, and the copies taken.
class FakeBoard : public game::IOrderBoard {
public:
    std::map<std::pair<int32_t, int32_t>, int32_t> onBoard, inInventory;
    std::vector<std::pair<int32_t, int32_t>> taken;
    int checks = 0;

    int32_t CountOnBoard(int32_t group, int32_t value) const override {
        auto it = onBoard.find({group, value});
        return it == onBoard.end() ? 0 : it->second;
    }
    int32_t CountInInventory(int32_t group, int32_t value) const override {
        auto it = inInventory.find({group, value});
        return it == inInventory.end() ? 0 : it->second;
    }
    // The board is emptied before the inventory. With one copy in each, the first call returns a
    // flag of false, the second true, and the third returns nullopt. A count that reaches zero
    // stays in its map, hence the check for more than zero, and only successful takes are logged.
    std::optional<Taken> Take(int32_t group, int32_t value) override {
        for (auto* source : {&onBoard, &inInventory}) {
            auto it = source->find({group, value});
            if (it != source->end() && it->second > 0) {
                --it->second;
                taken.emplace_back(group, value);
                return Taken{{360, 300, 0}, nullptr, source == &inInventory};
            }
        }
        return std::nullopt;
    }
    void CheckOrderItems() override { ++checks; }
};

} // namespace orders_test
