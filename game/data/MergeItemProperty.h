#pragma once
// A requested or spawned item: its chain's shop grouping and its identity (group, level).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <string_view>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"
#include "game/data/ShopType.h"

namespace game {

struct MergeItemProperty {
    ShopType Type = ShopType::Origin;
    int32_t group = 0;
    int32_t value = 0;
    QUILLORY_JSON_FIELDS(Type, group, value)

    MergeItemProperty() = default;
    MergeItemProperty(ShopType type, int32_t group, int32_t value)
        : Type(type), group(group), value(value) {}
    // From an identity text "group_value"; text that is not exactly two integers joined by
    // "_" yields type 1, group 1, value 1, so a bad table entry still names a real item.
    MergeItemProperty(ShopType type, std::string_view identity);

    friend bool operator==(const MergeItemProperty&, const MergeItemProperty&) = default;
};

} // namespace game
