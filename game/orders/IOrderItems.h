#pragma once
// What the order engine reads of the item data and the board: chains and their rows, whether a
// group has generator rules and which event spawns those rules carry, the name a player sees
// for an item, and the customer who brings an event item's order.

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/tables/ItemData.h"

namespace game {

class IOrderItems {
public:
    virtual ~IOrderItems() = default;

    // Rows: one item, every row of a chain in table order (the last is its top item).
    virtual const BoardItemProperty* GetItemProp(int32_t group, int32_t value) const = 0;
    virtual std::vector<const BoardItemProperty*> GetItemProps(int32_t group) const = 0;
    // Generators: whether the group has generator rules, and the event chains they spawn.
    virtual bool HasOriginItem(int32_t group) const = 0;
    virtual std::vector<int32_t> GetEventSpawnGroups(int32_t group) const = 0;
    // The player-facing name; a missing string id comes back as "@" and the id.
    virtual std::string BoardItemName(int32_t group, int32_t value) const = 0;
    // The manager character of the floor that brings this event chain; 0 when none does.
    virtual int32_t EventOrderCustomer(int32_t eventGroup) const = 0;

    // The highest level of a chain in the table; 0 for a chain that is not there.
    int32_t GetLastValueInProps(int32_t group) const {
        auto rows = GetItemProps(group);
        return rows.empty() ? 0 : rows.back()->value;
    }
};

} // namespace game
