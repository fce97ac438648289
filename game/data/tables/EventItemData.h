#pragma once
// Event-box triggers: items handed to the player at a level, an order number or a build, and
// the extra spawn group they give a generator.

#include <cstdint>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/data/tables/BaseDataSo.h"

namespace game {

struct EventItemProperty {
    struct EventItem {
        int32_t group = 0;
        int32_t value = 0;
        QUILLORY_JSON_FIELDS(group, value)
    };

    int32_t id = 0;
    int32_t triggerUserLv = 0;
    int32_t triggerOrderNum = 0;
    int32_t triggerBuildNum = 0;
    int32_t triggerOriginGroup = 0;
    int32_t addItemGroup = 0;
    int32_t addSpawnRate = 0;
    std::vector<EventItem> addItems;
    QUILLORY_JSON_FIELDS(id, triggerUserLv, triggerOrderNum, triggerBuildNum, triggerOriginGroup,
                         addItemGroup, addSpawnRate, addItems)
};

class EventItemData : public ListData<EventItemProperty> {};

} // namespace game
