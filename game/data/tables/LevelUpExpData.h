#pragma once
// Experience needed on each player level to reach the next.

#include <cstdint>

#include "engine/json/JsonFields.h"
#include "game/data/tables/BaseDataSo.h"

namespace game {

struct ExpProperty {
    int32_t level = 0;
    int32_t exp = 0;
    QUILLORY_JSON_FIELDS(level, exp)
};

class LevelUpExpData : public ListData<ExpProperty> {};

} // namespace game
