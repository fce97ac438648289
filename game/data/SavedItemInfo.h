#pragma once
// One offer of the limited-goods shop: a drawn item, its price kind and whether it was bought.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"

namespace game {

struct SavedItemInfo {
    // What the offer is paid with.
    enum class Cost : int32_t { Dia = 0, Energy = 1 };

    std::string id; // drawn anew with every offer
    int32_t group = 0;
    int32_t value = 0;
    bool purchased = false;
    Cost cost = Cost::Dia;
    QUILLORY_JSON_FIELDS(id, group, value, purchased, cost)
    friend bool operator==(const SavedItemInfo&, const SavedItemInfo&) = default;
};

} // namespace game
