/*
 * Holds one row per shop floor, read from JSON by member name and kept in table order. Each row
 * nests an energy and a gold work item and carries its decorations as four numbered groups, where
 * the items, costs and experience of a group are separate lists joined by position.
 */
#pragma once
// The shop floors of the high street: their manager, work items, decorations and rewards.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/data/ItemType.h"
#include "game/data/tables/BaseDataSo.h"

namespace game {

// The loader takes the cycle at level n as duration minus decreaseDuration times n - 1. With
// duration 60, decreaseDuration 5 and maxLevel 10 the top level runs 60 - 45 = 15.
struct OutGameBuildWorkItemProperty {
    int32_t duration = 0;
    int32_t decreaseDuration = 0;
    int32_t value = 0;
    int32_t addValue = 0;
    int32_t cost = 0;
    int32_t addCost = 0;
    int32_t maxLevel = 0;
    QUILLORY_JSON_FIELDS(duration, decreaseDuration, value, addValue, cost, addCost, maxLevel)
};

// A reward of a floor; the member names are capitalised as the floor data writes them.
struct OutGameBuildRewardProperty {
    game::ItemType ItemType{};
    std::string Value;
    int32_t Qty = 0;
    QUILLORY_JSON_FIELDS(ItemType, Value, Qty)
};

struct OutGameBuildProperty {
    // Ids run 1, 2, 3 without a gap among the rows the loader keeps.
    int32_t id = 0;
    int32_t characterId = 0;
    int32_t managerCostDia = 0;
    int32_t managerCostAd = 0;
    int32_t upgradeMaxLevel = 0;
    int32_t abilityCost = 0;
    int32_t abilityAddCost = 0;
    OutGameBuildWorkItemProperty EnergyWork;
    OutGameBuildWorkItemProperty GoldWork;
    // An index may appear once across all four groups of a floor.
    std::vector<int32_t> decoItems1;
    std::vector<int32_t> decoItems2;
    std::vector<int32_t> decoItems3;
    std::vector<int32_t> decoItems4;
    std::vector<int32_t> decoItemCosts1;
    std::vector<int32_t> decoItemCosts2;
    std::vector<int32_t> decoItemCosts3;
    std::vector<int32_t> decoItemCosts4;
    std::vector<int32_t> decoItemExps1;
    std::vector<int32_t> decoItemExps2;
    std::vector<int32_t> decoItemExps3;
    std::vector<int32_t> decoItemExps4;
    std::vector<OutGameBuildRewardProperty> completeRewards;
    std::vector<OutGameBuildRewardProperty> purchaseRewards;
    QUILLORY_JSON_FIELDS(id, characterId, managerCostDia, managerCostAd, upgradeMaxLevel,
                         abilityCost, abilityAddCost, EnergyWork, GoldWork, decoItems1, decoItems2,
                         decoItems3, decoItems4, decoItemCosts1, decoItemCosts2, decoItemCosts3,
                         decoItemCosts4, decoItemExps1, decoItemExps2, decoItemExps3, decoItemExps4,
                         completeRewards, purchaseRewards)
};

class BuildData : public ListData<OutGameBuildProperty> {};

} // namespace game
