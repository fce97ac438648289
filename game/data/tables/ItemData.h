/*
 * Gives a board item its row layout, and the item table as a plain list of such rows. The table
 * adds nothing to ListData, so rules between fields have to be kept by the code that reads the
 * rows.
 */
#pragma once
// The item table: every thing that can lie on a board cell, one row per (group, value).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/data/MergeItemType.h"
#include "game/data/ShopType.h"
#include "game/data/tables/BaseDataSo.h"
#include "game/data/tables/LimitedGoodsData.h"

namespace game {

struct BoardItemProperty {
    MergeItemType mergeItemType{};
    ShopType shopType = ShopType::None;
    int32_t group = 0;
    int32_t value = 0;
    // The spawn lists are separate vectors and nothing here ties their lengths together, so check
    // sizes before using an index from one in another.
    std::vector<int32_t> spawnGroupIds;
    std::vector<std::string> spawnItems;
    std::vector<int32_t> spawnGroupRates;
    std::vector<int32_t> spawnUserLvs;
    std::vector<int32_t> spawnValueRates;
    int32_t reward = 0;
    std::string resource;
    int32_t chargeCount = 0;
    bool destroy = false;
    int32_t bonusRate = 0;
    int32_t bubbleRate = 0;
    int32_t unlockDuration = 0;
    bool sales = false;
    int32_t chargeInterval = 0;
    int32_t fullChargeInterval = 0;
    // Same type as the limited-goods table's entries, so a result of LimitedGoodsData::GetRateInfo
    // can be assigned here as it is.
    LimitedGoodsProperty::RateInfo rateInfo;
    bool isFixedItem = false;
    QUILLORY_JSON_FIELDS(mergeItemType, shopType, group, value, spawnGroupIds, spawnItems,
                         spawnGroupRates, spawnUserLvs, spawnValueRates, reward, resource,
                         chargeCount, destroy, bonusRate, bubbleRate, unlockDuration, sales,
                         chargeInterval, fullChargeInterval, rateInfo, isFixedItem)
};

class ItemData : public ListData<BoardItemProperty> {};

} // namespace game
