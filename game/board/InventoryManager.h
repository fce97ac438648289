#pragma once
// The inventory's data: how many slots the player has (the free ones, then one more for each
// slot bought with diamonds or rewarded ads, up to 64), what the next slot costs, and the
// stored items in the order they were put away. It works on the save record's inventory
// section in place; the record reaches the disk at the game's next save point.
//
// When the board starts it moves the items of the older slot-by-slot layout into the list and
// clears any "ready to return" mark that a closed game left behind, so that no stored item
// stays hidden.

#include <cstdint>
#include <vector>

#include "game/data/EventPassType.h"
#include "game/data/InventoryItem.h"

namespace game {

class InventoryCostData;
struct BoardItemProperty;
struct InventoryData;

class InventoryManager {
public:
    // The most slots there can ever be; the inventory screen always has this many cells.
    static constexpr int32_t SLOT_FULL = 64;
    // Ad progress needed for a slot: its diamond price divided by this, at least 1.
    static constexpr int32_t kAdCostDivisor = 30;
    // The slot for ads is offered up to this cell index.
    static constexpr int32_t kLastAdSlotIndex = 16;

    // The running game's inventory.
    static InventoryManager& Instance();

    // The battery of a returned generator resumes its recharge cycle where it stood when it
    // was put away: the time in storage does not count. Only a generator with a battery has
    // these keys; any other item's id (a pot's counts apart from the generators') must not
    // touch them.
    static void ResumeBattery(const InventoryItem& stored, const BoardItemProperty* row);

    // Takes the slot prices and prepares the loaded save section; run when the board starts.
    void Init(const InventoryCostData& table);

    int32_t SLOT_COUNT_DEFAULT() const { return slotCountDefault_; }
    int32_t Capacity() const;
    void SetCapacity(int32_t value);
    int32_t ADCount() const;
    void SetADCount(int32_t value);

    // The diamond price of the slot that would make `count` slots (of the next one when none).
    int32_t GetUnlockCost() const;
    int32_t GetUnlockCost(int32_t count) const;
    // Rewarded ads that buy the next slot.
    int32_t GetUnlockAdCost() const;
    bool IsSlotLocked(int32_t index) const { return index >= Capacity(); }
    bool CanBuySlot() const { return Capacity() < SLOT_FULL; }
    // Whether the next slot may be had for ads.
    bool AdSlotOffered() const { return CanBuySlot() && Capacity() + 1 <= kLastAdSlotIndex; }

    // The stored items, the oldest first.
    const std::vector<InventoryItem>& Items() const;
    int32_t Count() const { return static_cast<int32_t>(Items().size()); }
    // Stores an item when there is a free slot; the stored record, or nullptr when full. The
    // pointer is good until the list next changes.
    const InventoryItem* AddItem(int32_t group, int32_t value, int64_t originId, bool lockItem,
                                 int64_t elapsedTimeFromStartCharge, EventPassType activateType);
    const InventoryItem* FindItem(int32_t group, int32_t value) const;
    const InventoryItem* FindById(int32_t uId) const;
    int32_t CountItems(int32_t group, int32_t value) const;
    // Takes the record with that identity out; whether it was there.
    bool RemoveItem(int32_t uId);
    // The "chosen to go back to the board" mark of a stored record.
    void SetReadyToReturn(int32_t uId, bool ready);
    int32_t GetHighestValueOnInven(int32_t group) const;
    int32_t GetHighestValueCount(int32_t group, int32_t value) const;

    // Buying the next slot through the cell that offers it (index Capacity for diamonds). A tap
    // on a cell that no longer offers the next slot (a second tap before the screen redrew)
    // buys nothing. Diamonds: refused by the wallet when the player has too few; whether a
    // slot was bought. Ads: one more watched ad; whether it completed a slot.
    bool BuySlotWithDia(int32_t cellIndex);
    bool AddSlotAdProgress();

private:
    InventoryData& Data() const;
    void RaiseChanged() const;
    // A uId no other stored record has.
    void MakeIdUnique(InventoryItem& item) const;

    int32_t slotCountDefault_ = 0;
    std::vector<int32_t> unlockCosts_;
};

} // namespace game
