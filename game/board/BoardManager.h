#pragma once
// The board's item data service: the item table with the reward boxes merged in, one spawn-rule
// object per generator group, lookups by identity, chain, kind and next level, bubble costs,
// event-item spawn chances, the highest level reached per chain and the one-step undo of a sale.
// Lookups scan the table in its order; the first match wins.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/BoardOriginItem.h"
#include "game/board/BoardUndoAction.h"
#include "game/data/tables/BubbleCostData.h"
#include "game/data/tables/EventItemData.h"
#include "game/data/tables/EventItemSpawnRateData.h"
#include "game/data/tables/ItemData.h"
#include "game/data/tables/LimitedGoodsData.h"
#include "game/data/tables/RewardBoxItemData.h"

namespace game {

struct BoardData;

// An item identity, (chain, level), and its text form "group_value".
struct ItemIdentity {
    int32_t group = 0;
    int32_t value = 0;
    static std::string Text(int32_t group, int32_t value);
    // Exactly two integers joined by "_"; anything else is none.
    static std::optional<ItemIdentity> Parse(std::string_view text);
    friend bool operator==(const ItemIdentity&, const ItemIdentity&) = default;
};

class BoardManager {
public:
    // Merges the reward boxes into the item rows, makes the spawn-rule objects and attaches the
    // limited-goods prices. The tables must outlive the manager.
    BoardManager(const ItemData& items, const RewardBoxItemData& rewardBoxes,
                 const BubbleCostData& bubbleCosts, const LimitedGoodsData& limitedGoods,
                 const EventItemSpawnRateData& eventSpawnRates);

    // The event-item rows that tell which generator an event chain belongs to.
    void SetEventItems(const EventItemData* eventItems) { eventItems_ = eventItems; }
    // Where the highest levels per chain are kept (the board section of the save record).
    void SetBoardData(BoardData* board) { board_ = board; }

    // Lookups by identity, chain and kind; none when unknown.
    const BoardItemProperty* GetItemProp(int32_t group, int32_t value) const;
    std::vector<const BoardItemProperty*> GetItemProps(int32_t group) const;
    int32_t GetLastValueInProps(int32_t group) const;
    const BoardItemProperty* GetNextValueProp(int32_t group, int32_t value) const;
    const BoardItemProperty* GetItemPropAtMergeItemType(MergeItemType type) const;
    BoardOriginItem* GetOriginItem(int32_t group) const;
    // The generator row that spawns the chain: a row listing it, else the level-3 generator of
    // the chain that triggers it as an event item.
    const BoardItemProperty* GetOriginItemProp(int32_t group) const;

    // Diamonds to pop a bubble of a level; levels beyond the table pay its last row.
    int32_t GetBubbleCost(int32_t value) const;
    // The event-item row for a merge result of that level after its chance roll, or none.
    const EventItemSpawnRateProperty* GetEventItemSpawn(int32_t value) const;

    // The highest level ever reached per chain (1 for an unseen chain), and its update.
    int32_t GetHighestValueAtGroup(int32_t group) const;
    void UpgradeItem(int32_t group, int32_t value);

    std::span<const BoardItemProperty> ItemProps() const { return props_; }
    const std::vector<const BoardItemProperty*>& EnergyItemProps() const { return energyProps_; }
    BoardUndoAction& Undo() { return undo_; }

private:
    void ParsingMergeItem(const RewardBoxItemData& rewardBoxes);
    void CombineProperty(const LimitedGoodsData& limitedGoods);

    std::vector<BoardItemProperty> props_;
    std::vector<const BoardItemProperty*> energyProps_;
    std::vector<std::unique_ptr<BoardOriginItem>> origins_;
    const BubbleCostData& bubbleCosts_;
    const EventItemSpawnRateData& eventSpawnRates_;
    const EventItemData* eventItems_ = nullptr;
    BoardData* board_ = nullptr;
    BoardUndoAction undo_;
};

} // namespace game
