/*
 * Fills the limited-goods table, flattening per-level rates into single rows, so that GetRateInfo
 * needs only one plain scan by shop type and level.
 */
#include "game/data/tables/LimitedGoodsData.h"

namespace game {

void LimitedGoodsData::AddItem(const LimitedGoodsProperty& row) {
    if (row.rates.empty()) {
        LimitedGoodsProperty copy = row;
        properties.push_back(std::move(copy));
        return;
    }
    // Levels come in ascending order and the row's own rateInfo is ignored. Rates {1: [0.5, 10,
    // 20], 2: [0.25]} become two rows: level 1 with 0.5, 10 and 20, and level 2 with 0.25 and both
    // prices 0.
    for (const auto& [level, numbers] : row.rates) {
        LimitedGoodsProperty expanded;
        expanded.shopType = row.shopType;
        expanded.rateInfo.level = level;
        expanded.rateInfo.dropRate = numbers.size() > 0 ? numbers[0] : 0.f;
        expanded.rateInfo.diaPrice = numbers.size() > 1 ? static_cast<int32_t>(numbers[1]) : 0;
        expanded.rateInfo.energyPrice = numbers.size() > 2 ? static_cast<int32_t>(numbers[2]) : 0;
        properties.push_back(std::move(expanded));
    }
}

std::optional<LimitedGoodsProperty::RateInfo> LimitedGoodsData::GetRateInfo(ShopType type,
                                                                            int value) const {
    for (const auto& row : properties) {
        if (row.shopType == type && row.rateInfo.level == value) {
            return row.rateInfo;
        }
    }
    return std::nullopt;
}

} // namespace game
