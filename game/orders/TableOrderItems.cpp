/*
 * Answers the order engine's questions about items by scanning the table rows on each call,
 * without a cache. The row pointers it returns lead into the item table itself, so they are good
 * only while those rows stay where they are.
 */
#include "game/orders/TableOrderItems.h"

#include <algorithm>

#include "game/data/GameString.h"
#include "game/data/tables/GameTables.h"

namespace game {

const BoardItemProperty* TableOrderItems::GetItemProp(int32_t group, int32_t value) const {
    for (const auto& row : tables_.itemData.properties) {
        if (row.group == group && row.value == value) {
            return &row;
        }
    }
    return nullptr;
}

std::vector<const BoardItemProperty*> TableOrderItems::GetItemProps(int32_t group) const {
    std::vector<const BoardItemProperty*> rows;
    for (const auto& row : tables_.itemData.properties) {
        if (row.group == group) {
            rows.push_back(&row);
        }
    }
    return rows;
}

bool TableOrderItems::HasOriginItem(int32_t group) const {
    const auto& rows = tables_.itemData.properties;
    return std::any_of(rows.begin(), rows.end(), [group](const BoardItemProperty& row) {
        return row.group == group && row.mergeItemType == MergeItemType::Origin &&
               (!row.spawnGroupIds.empty() || !row.spawnItems.empty());
    });
}

std::vector<int32_t> TableOrderItems::GetEventSpawnGroups(int32_t) const {
    return {};
}

std::string TableOrderItems::BoardItemName(int32_t group, int32_t value) const {
    return GameString::BoardItemName(group, value);
}

int32_t TableOrderItems::EventOrderCustomer(int32_t eventGroup) const {
    // Event chains come in threes; each three belongs to the event row that adds its first.
    int32_t maxGroup = 0;
    for (const auto& row : tables_.eventItemData.properties) {
        maxGroup = std::max(maxGroup, row.addItemGroup);
    }
    // Rounds up to a multiple of three, then caps at the highest addItemGroup: 4, 5 and 6 give 6,
    // and 7 gives 9, or 8 if 8 is the highest.
    int32_t key = std::min((eventGroup + 2) / 3 * 3, maxGroup);
    for (const auto& row : tables_.eventItemData.properties) {
        if (row.addItemGroup != key || key == 0) {
            continue;
        }
        for (const auto& build : tables_.buildData.properties) {
            if (build.id == row.triggerBuildNum) {
                return build.characterId;
            }
        }
        // The first event row with this key decides. If its build is not in the table the answer
        // is 0, and later rows are not tried.
        return 0;
    }
    return 0;
}

} // namespace game
