#pragma once
// The order engine's item data read from the game tables and the item names: generator
// rules are the generator rows that spawn something, and no generator carries event spawns
// until the board's generator rules answer for them.

#include "game/orders/IOrderItems.h"

namespace game {

class GameTables;

class TableOrderItems : public IOrderItems {
public:
    explicit TableOrderItems(const GameTables& tables) : tables_(tables) {}

    const BoardItemProperty* GetItemProp(int32_t group, int32_t value) const override;
    std::vector<const BoardItemProperty*> GetItemProps(int32_t group) const override;
    bool HasOriginItem(int32_t group) const override;
    std::vector<int32_t> GetEventSpawnGroups(int32_t group) const override;
    std::string BoardItemName(int32_t group, int32_t value) const override;
    int32_t EventOrderCustomer(int32_t eventGroup) const override;

private:
    const GameTables& tables_;
};

} // namespace game
