#pragma once
// Prices of the inventory slots beyond the free ones.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/data/tables/BaseDataSo.h"

namespace game {

struct InventoryCostItem {
    int32_t count = 0;
    int32_t unlockCost = 0;
    QUILLORY_JSON_FIELDS(count, unlockCost)
};

class InventoryCostData : public BaseDataSo {
public:
    // Filling
    void Clear() override;
    void AddItem(InventoryCostItem item);

    // The unlockCost column in row order, built on first use.
    const std::vector<int32_t>& UnlockCosts() const;
    // Free slots of every player; never read from the rows.
    int SlotCountDefault() const { return 2; }

    std::vector<InventoryCostItem> items;

private:
    mutable std::optional<std::vector<int32_t>> unlockCosts_;
};

} // namespace game
