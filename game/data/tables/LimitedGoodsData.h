#pragma once
// Limited-goods prices and drop rates per shop type and item level; board items take theirs
// from here at start.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/data/ShopType.h"
#include "game/data/tables/BaseDataSo.h"

namespace game {

// One row: a shop type and the price of one level.
struct LimitedGoodsProperty {
    struct RateInfo {
        int32_t level = 0;
        float dropRate = 0;
        int32_t diaPrice = 0;
        int32_t energyPrice = 0;
        QUILLORY_JSON_FIELDS(level, dropRate, diaPrice, energyPrice)
    };

    ShopType shopType = ShopType::None;
    RateInfo rateInfo;
    // Authoring form: level -> [dropRate, diaPrice, energyPrice], expanded into one row per
    // level when the table is filled.
    std::map<int32_t, std::vector<float>> rates;
    QUILLORY_JSON_FIELDS(shopType, rateInfo, rates)
};

class LimitedGoodsData : public ListData<LimitedGoodsProperty> {
public:
    // Filling: a row with `rates` becomes one row per level; the others are kept as they are.
    void AddItem(const LimitedGoodsProperty& row);

    // The rate info of the first row of that shop type and level, or none.
    std::optional<LimitedGoodsProperty::RateInfo> GetRateInfo(ShopType type, int value) const;
};

} // namespace game
