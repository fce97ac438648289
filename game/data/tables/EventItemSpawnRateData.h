#pragma once
// The chance that a merge to a level also drops seasonal event items, and how many.

#include <cstdint>

#include "engine/json/JsonFields.h"
#include "game/data/tables/BaseDataSo.h"

namespace game {

struct EventItemSpawnRateProperty {
    int32_t value = 0;
    float rate = 0;
    int32_t spawnQty = 0;
    QUILLORY_JSON_FIELDS(value, rate, spawnQty)
};

class EventItemSpawnRateData : public ListData<EventItemSpawnRateProperty> {};

} // namespace game
