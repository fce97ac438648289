#pragma once
// One store product of the catalogue: what a purchase grants, its limit and badge, the product
// that replaces it when sold out, and when it was bought (0 in the catalogue).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"
#include "game/data/ItemType.h"

namespace game {

struct IAP_Data {
    // One granted item; value is a board item's identity "group_value" and null otherwise.
    struct ProvideItem {
        ItemType type = static_cast<ItemType>(0);
        std::optional<std::string> value;
        int32_t qty = 0;
        QUILLORY_JSON_FIELDS(type, value, qty)
        friend bool operator==(const ProvideItem&, const ProvideItem&) = default;
    };

    std::string sku;
    int32_t purchaseLimit = 0;
    int32_t efficiency = 0;
    std::string imgId;
    std::vector<ProvideItem> provideItems;
    std::string nextSku;
    int64_t purchaseTime = 0;
    QUILLORY_JSON_FIELDS(sku, purchaseLimit, efficiency, imgId, provideItems, nextSku, purchaseTime)
    friend bool operator==(const IAP_Data&, const IAP_Data&) = default;
};

} // namespace game
