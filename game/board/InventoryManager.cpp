/*
 * Keeps the player's stored items and slot count directly in the save record, with the slot prices
 * taken from the cost table. Init must run first, because it reads the free slot count and prices
 * and brings the stored list into the form the other methods expect. Items are then found and
 * removed by their uId, which is kept unique on loading and adding. Changes to the number of items
 * or slots raise the inventory event, which carries both counts.
 */
#include "game/board/InventoryManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/InventoryData.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/tables/InventoryCostData.h"
#include "game/data/tables/ItemData.h"

namespace game {

namespace {
constexpr const char* kSource = "InventoryManager";
} // namespace

InventoryManager& InventoryManager::Instance() {
    return GameRun::Current().Get<InventoryManager>();
}

// Sets the charge records so that an item leaving the inventory goes on from its stored progress.
// With origin 42, 300 ticks elapsed and now = 1000, both "42/charge_date" and "42_start" become
// 700, "42/last_update" becomes 1000 and "42_accumulated" 0. Nothing is added for the time spent
// in storage. Items without an origin id, or whose row is missing, is not of Origin type, destroys
// itself or has nothing to spawn, are left alone.
void InventoryManager::ResumeBattery(const InventoryItem& stored, const BoardItemProperty* row) {
    if (stored.OriginId <= 0 || row == nullptr || row->mergeItemType != MergeItemType::Origin ||
        row->destroy || (row->spawnGroupIds.empty() && row->spawnItems.empty())) {
        return;
    }
    int64_t now = TimeProvider::Now().Ticks();
    int64_t start = now - stored.ElpasedTimeFromStartCharge;
    std::string id = std::to_string(stored.OriginId);
    auto& charged = UserAPI::GetChargeData().Charged;
    charged.insert_or_assign(id + "/charge_date", start);
    charged.insert_or_assign(id + "_start", start);
    charged.insert_or_assign(id + "/last_update", now);
    charged.insert_or_assign(id + "_accumulated", 0);
}

InventoryData& InventoryManager::Data() const {
    return UserAPI::GetInventoryData();
}

void InventoryManager::Init(const InventoryCostData& table) {
    slotCountDefault_ = table.SlotCountDefault();
    unlockCosts_ = table.UnlockCosts();
    auto& data = Data();
    // Items held by slot are moved into the plain list, leaving out those with group 0. The slot
    // map is then cleared, so a later Init cannot add them twice.
    if (!data.InSlotItems.empty()) {
        for (const auto& [slot, item] : data.InSlotItems) {
            if (item.Group != 0) {
                data.InItems.push_back(item);
            }
        }
        data.InSlotItems.clear();
    }
    int unmarked = 0;
    for (auto& item : data.InItems) {
        // Removal and the return mark go by uId, so a duplicate would make them hit the wrong
        // item.
        MakeIdUnique(item);
        // A mark left in the record belongs to a return that did not finish; the item is still in
        // the list, so it simply stays stored.
        if (item.ReadyToReturn) {
            item.ReadyToReturn = false;
            ++unmarked;
        }
    }
    if (unmarked > 0) {
        engine::Log::Info(
            kSource, "{} stored item(s) were still marked to return; they stay stored", unmarked);
    }
}

// The record may hold fewer slots than the table gives for free, and the larger number counts:
// with 5 free slots and LastSlot 0, the capacity is 5.
int32_t InventoryManager::Capacity() const {
    return std::max(slotCountDefault_, Data().LastSlot);
}

// Keeps the stored count between the free slots and SLOT_FULL.
void InventoryManager::SetCapacity(int32_t value) {
    Data().LastSlot = std::min(SLOT_FULL, std::max(slotCountDefault_, value));
}

int32_t InventoryManager::ADCount() const {
    return Data().AdsCount;
}

void InventoryManager::SetADCount(int32_t value) {
    Data().AdsCount = value;
}

int32_t InventoryManager::GetUnlockCost() const {
    return GetUnlockCost(Capacity() + 1);
}

// count is the slot's number counted from 1. With 5 free slots, slot 6 reads price 0 and slot 8
// price 2; numbers within the free slots are raised to index 0. An empty price list gives 0.
int32_t InventoryManager::GetUnlockCost(int32_t count) const {
    if (unlockCosts_.empty()) {
        return 0;
    }
    // The price list starts at the first slot beyond the free ones; past its end every slot
    // costs its last price.
    auto index = static_cast<size_t>(std::max(0, count - slotCountDefault_ - 1));
    return index < unlockCosts_.size() ? unlockCosts_[index] : unlockCosts_.back();
}

// Integer division rounds down, and the floor of 1 means that even a very cheap slot takes at
// least one ad.
int32_t InventoryManager::GetUnlockAdCost() const {
    return std::max(1, GetUnlockCost() / kAdCostDivisor);
}

const std::vector<InventoryItem>& InventoryManager::Items() const {
    return Data().InItems;
}

void InventoryManager::RaiseChanged() const {
    GameEvents::OnChangedInventory().Raise(Count(), Capacity());
}

// Items are compared by address, so one already in the list does not clash with itself, and one
// not yet added can be checked the same way. New ids are drawn until one is free.
void InventoryManager::MakeIdUnique(InventoryItem& item) const {
    const auto& items = Data().InItems;
    auto taken = [&](int32_t id) {
        return std::any_of(items.begin(), items.end(), [&](const InventoryItem& other) {
            return &other != &item && other.uId == id;
        });
    };
    while (taken(item.uId)) {
        item.uId = InventoryItem::GenerateUniqueId();
    }
}

// Returns null, without an event, when the inventory is full. The returned pointer refers into the
// vector, so it must not be kept across a later add or removal.
const InventoryItem* InventoryManager::AddItem(int32_t group, int32_t value, int64_t originId,
                                               bool lockItem, int64_t elapsedTimeFromStartCharge,
                                               EventPassType activateType) {
    auto& items = Data().InItems;
    if (Count() >= Capacity()) {
        return nullptr;
    }
    InventoryItem item{.Group = group,
                       .Value = value,
                       .OriginId = originId,
                       .LockItem = lockItem,
                       .ElpasedTimeFromStartCharge = elapsedTimeFromStartCharge,
                       .ActivateType = activateType};
    MakeIdUnique(item);
    items.push_back(item);
    RaiseChanged();
    return &items.back();
}

const InventoryItem* InventoryManager::FindItem(int32_t group, int32_t value) const {
    for (const auto& item : Items()) {
        if (item.Group == group && item.Value == value) {
            return &item;
        }
    }
    return nullptr;
}

const InventoryItem* InventoryManager::FindById(int32_t uId) const {
    for (const auto& item : Items()) {
        if (item.uId == uId) {
            return &item;
        }
    }
    return nullptr;
}

int32_t InventoryManager::CountItems(int32_t group, int32_t value) const {
    return static_cast<int32_t>(std::count_if(Items().begin(), Items().end(), [&](const auto& i) {
        return i.Group == group && i.Value == value;
    }));
}

// An unknown id returns false and raises no event.
bool InventoryManager::RemoveItem(int32_t uId) {
    auto& items = Data().InItems;
    auto it = std::find_if(items.begin(), items.end(),
                           [uId](const InventoryItem& i) { return i.uId == uId; });
    if (it == items.end()) {
        return false;
    }
    items.erase(it);
    RaiseChanged();
    return true;
}

// Changes just the mark; the item still takes up its slot and no event is raised.
void InventoryManager::SetReadyToReturn(int32_t uId, bool ready) {
    for (auto& item : Data().InItems) {
        if (item.uId == uId) {
            item.ReadyToReturn = ready;
        }
    }
}

// Gives 0 when no item of the group is stored.
int32_t InventoryManager::GetHighestValueOnInven(int32_t group) const {
    int32_t highest = 0;
    for (const auto& item : Items()) {
        if (item.Group == group) {
            highest = std::max(highest, item.Value);
        }
    }
    return highest;
}

int32_t InventoryManager::GetHighestValueCount(int32_t group, int32_t value) const {
    return CountItems(group, value);
}

// cellIndex counts from 0, so the next slot to open has an index equal to the capacity: with 5
// slots open, only index 5 is accepted. Slots therefore open strictly in order.
bool InventoryManager::BuySlotWithDia(int32_t cellIndex) {
    auto* wallet = UserController::Instance();
    if (wallet == nullptr || !CanBuySlot() || cellIndex != Capacity()) {
        return false;
    }
    int32_t before = Capacity();
    bool bought = false;
    // The slot opens inside the payment callback, so it is not granted unless the wallet runs it.
    // bought carries that result out to the event and the return value.
    wallet->AddDia(-static_cast<int64_t>(GetUnlockCost()), [&] {
        SetCapacity(before + 1);
        bought = true;
    });
    if (bought) {
        RaiseChanged();
    }
    return bought;
}

// Counts one watched ad towards the next slot and returns true just when that opens it. At a cost
// of 3, the first two calls store 1 and 2 and return false; the third adds the slot and resets the
// count.
bool InventoryManager::AddSlotAdProgress() {
    if (!CanBuySlot()) {
        return false;
    }
    SetADCount(ADCount() + 1);
    // The cost is read before the capacity grows, so it is the price of the slot being earned and
    // not of the one after it.
    if (ADCount() < GetUnlockAdCost()) {
        return false;
    }
    SetCapacity(Capacity() + 1);
    SetADCount(0);
    RaiseChanged();
    return true;
}

} // namespace game
