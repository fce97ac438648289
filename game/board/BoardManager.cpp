/*
 * Builds the item rows once and answers lookups from them by linear scans. The constructor copies
 * the item table, appends the reward boxes and then attaches the prices, in that order, so that
 * box rows can get prices too. Lookups hand out pointers into the row list, which is why it must
 * not grow or be reordered once built. Event rows and board data are attached later; until then no
 * generator is found through an event, and each chain's highest level reads as 1.
 */
#include "game/board/BoardManager.h"

#include <algorithm>
#include <charconv>
#include <random>

#include "engine/core/Engine.h"
#include "game/data/BoardData.h"

namespace game {

std::string ItemIdentity::Text(int32_t group, int32_t value) {
    return std::to_string(group) + "_" + std::to_string(value);
}

// "12_3" gives chain 12, level 3. "12_", "12_3_4", "12_3x" and a number too large for 32 bits give
// none, while a leading minus sign is accepted.
std::optional<ItemIdentity> ItemIdentity::Parse(std::string_view text) {
    auto sep = text.find('_');
    if (sep == std::string_view::npos || text.find('_', sep + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    auto number = [](std::string_view part) -> std::optional<int32_t> {
        int32_t v = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // from_chars stops at the first character that is no digit without reporting an error, so
        // the end position has to be compared as well.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size()) {
            return std::nullopt;
        }
        return v;
    };
    auto group = number(text.substr(0, sep));
    auto value = number(text.substr(sep + 1));
    if (!group || !value) {
        return std::nullopt;
    }
    return ItemIdentity{*group, *value};
}

BoardManager::BoardManager(const ItemData& items, const RewardBoxItemData& rewardBoxes,
                           const BubbleCostData& bubbleCosts, const LimitedGoodsData& limitedGoods,
                           const EventItemSpawnRateData& eventSpawnRates)
    : props_(items.properties), bubbleCosts_(bubbleCosts), eventSpawnRates_(eventSpawnRates) {
    ParsingMergeItem(rewardBoxes);
    CombineProperty(limitedGoods);
}

void BoardManager::ParsingMergeItem(const RewardBoxItemData& rewardBoxes) {
    for (const auto& box : rewardBoxes.properties) {
        // An item row outranks a box of the same identity. Of two equal boxes the first is kept,
        // because the search also covers the rows appended so far.
        if (GetItemProp(box.group, box.value) != nullptr) {
            continue;
        }
        BoardItemProperty row;
        row.mergeItemType = box.mergeItemType;
        row.group = box.group;
        row.value = box.value;
        row.spawnItems = box.spawnItems;
        row.spawnValueRates = box.spawnValueRates;
        row.chargeCount = box.chargeCount;
        row.unlockDuration = box.unlockDuration;
        row.destroy = box.destroy;
        row.resource = box.resource;
        row.shopType = box.shopType;
        props_.push_back(std::move(row));
    }
    // The rows never move from here on, so pointers to them stay valid.
    for (const auto& row : props_) {
        // A chain can have a row for each level but gets a single spawn-rule object, made at its
        // first Origin row.
        if (row.mergeItemType == MergeItemType::Origin && GetOriginItem(row.group) == nullptr) {
            origins_.push_back(std::make_unique<BoardOriginItem>(row.group));
        } else if (row.mergeItemType == MergeItemType::Energy) {
            energyProps_.push_back(&row);
        }
    }
}

void BoardManager::CombineProperty(const LimitedGoodsData& limitedGoods) {
    for (auto& row : props_) {
        // A row whose shop type and level have no offer keeps the rate info it came with.
        if (auto info = limitedGoods.GetRateInfo(row.shopType, row.value)) {
            row.rateInfo = *info;
        }
    }
}

const BoardItemProperty* BoardManager::GetItemProp(int32_t group, int32_t value) const {
    auto it = std::find_if(props_.begin(), props_.end(), [&](const BoardItemProperty& p) {
        return p.group == group && p.value == value;
    });
    return it == props_.end() ? nullptr : &*it;
}

std::vector<const BoardItemProperty*> BoardManager::GetItemProps(int32_t group) const {
    std::vector<const BoardItemProperty*> out;
    for (const auto& row : props_) {
        if (row.group == group) {
            out.push_back(&row);
        }
    }
    return out;
}

int32_t BoardManager::GetLastValueInProps(int32_t group) const {
    auto rows = GetItemProps(group);
    // This is the last row in table order, not the largest level: rows listed 1, 2, 3 give 3, but
    // 1, 3, 2 would give 2. An unknown chain gives 0.
    return rows.empty() ? 0 : rows.back()->value;
}

// Null at the end of a chain, where no row has the following level.
const BoardItemProperty* BoardManager::GetNextValueProp(int32_t group, int32_t value) const {
    return GetItemProp(group, value + 1);
}

const BoardItemProperty* BoardManager::GetItemPropAtMergeItemType(MergeItemType type) const {
    auto it = std::find_if(props_.begin(), props_.end(),
                           [&](const BoardItemProperty& p) { return p.mergeItemType == type; });
    return it == props_.end() ? nullptr : &*it;
}

// The manager keeps ownership. The levels of a chain share the returned object, so a change made
// through it affects them all.
BoardOriginItem* BoardManager::GetOriginItem(int32_t group) const {
    for (const auto& origin : origins_) {
        if (origin->group() == group) {
            return origin.get();
        }
    }
    return nullptr;
}

const BoardItemProperty* BoardManager::GetOriginItemProp(int32_t group) const {
    for (const auto& row : props_) {
        // The search covers spawnGroupIds alone; a generator that names the chain in its fixed
        // spawnItems is not found.
        if (std::find(row.spawnGroupIds.begin(), row.spawnGroupIds.end(), group) !=
            row.spawnGroupIds.end()) {
            return &row;
        }
    }
    if (eventItems_ != nullptr) {
        for (const auto& event : eventItems_->properties) {
            if (event.addItemGroup == group) {
                // The first event row for the chain decides: if its trigger chain has no level 3
                // row, the result is null and later event rows are not tried.
                return GetItemProp(event.triggerOriginGroup, 3);
            }
        }
    }
    return nullptr;
}

int32_t BoardManager::GetBubbleCost(int32_t value) const {
    const auto& rows = bubbleCosts_.properties;
    if (rows.empty()) {
        return 0;
    }
    auto n = static_cast<int32_t>(rows.size());
    // With 5 rows, level 2 reads index 1 and level 9 reads index 4. Level 0 or below would give a
    // negative index, which is raised to 0.
    int32_t index = value < n ? value - 1 : n - 1;
    return rows[static_cast<size_t>(std::max(index, 0))].bubbleCost;
}

const EventItemSpawnRateProperty* BoardManager::GetEventItemSpawn(int32_t value) const {
    // A merge result is at least level 2, so lower values leave without a roll.
    if (value < 2) {
        return nullptr;
    }
    const auto& rows = eventSpawnRates_.properties;
    auto it = std::find_if(rows.begin(), rows.end(),
                           [&](const EventItemSpawnRateProperty& r) { return r.value == value; });
    if (it == rows.end()) {
        return nullptr;
    }
    // The draw comes after the row is found, so a level without a row does not advance the shared
    // random engine. The rate is a percentage: 30 passes for draws up to 0.3.
    float draw =
        std::uniform_real_distribution<float>(0.f, 1.f)(engine::Engine::Current().random());
    return draw <= it->rate / 100.f ? &*it : nullptr;
}

int32_t BoardManager::GetHighestValueAtGroup(int32_t group) const {
    if (board_ == nullptr) {
        return 1;
    }
    auto found = board_->highValueGroup.find(group);
    return found == board_->highValueGroup.end() ? 1 : found->second;
}

void BoardManager::UpgradeItem(int32_t group, int32_t value) {
    // The record never goes down. Level 1 is not stored for a new chain, since an unseen chain
    // already counts as 1.
    if (board_ != nullptr && GetHighestValueAtGroup(group) < value) {
        board_->highValueGroup[group] = value;
    }
}

} // namespace game
