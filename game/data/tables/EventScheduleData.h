#pragma once
// The event calendar: each entry is open from its start date 00:00:00 to its close date
// 23:59:59, local time; dates are {year, month, day}.

#include <cstdint>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/data/ContentsType.h"
#include "game/data/SeasonPassType.h"
#include "game/data/tables/BaseDataSo.h"

namespace game {

struct EventScheduleProperty {
    int32_t type = 0;
    ContentsType contentsKey{};
    SeasonPassType passTypeKey{};
    std::vector<int16_t> startDate;
    std::vector<int16_t> closeDate;
    QUILLORY_JSON_FIELDS(type, contentsKey, passTypeKey, startDate, closeDate)
};

class EventScheduleData : public ListData<EventScheduleProperty> {};

} // namespace game
