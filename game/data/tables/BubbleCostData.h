#pragma once
// Diamonds to pop a bubble; row n-1 belongs to item level n.

#include <cstdint>

#include "engine/json/JsonFields.h"
#include "game/data/tables/BaseDataSo.h"

namespace game {

struct BubbleCost {
    int32_t bubbleCost = 0;
    QUILLORY_JSON_FIELDS(bubbleCost)
};

class BubbleCostData : public ListData<BubbleCost> {};

} // namespace game
