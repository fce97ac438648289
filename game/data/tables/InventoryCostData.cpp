/*
 * Keeps the inventory price rows and gives out their cost column as a list that UnlockCosts builds
 * once and keeps until Clear, so filling has to be finished before the first read.
 */
#include "game/data/tables/InventoryCostData.h"

#include <utility>

namespace game {

void InventoryCostData::Clear() {
    items.clear();
    unlockCosts_.reset();
}

void InventoryCostData::AddItem(InventoryCostItem item) {
    items.push_back(item);
}

// An empty table gives an empty list, which is kept too. The reference holds until Clear.
const std::vector<int32_t>& InventoryCostData::UnlockCosts() const {
    if (!unlockCosts_) {
        std::vector<int32_t> costs;
        costs.reserve(items.size());
        for (const auto& item : items) {
            costs.push_back(item.unlockCost);
        }
        unlockCosts_ = std::move(costs);
    }
    return *unlockCosts_;
}

} // namespace game
