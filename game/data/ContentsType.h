#pragma once
// The seasonal event themes. A theme's value is also the item group of its event-board items, and
// its name keys its saved expiry, stock and mission progress.

#include <cstdint>

#include "engine/json/EnumNames.h"

namespace game {

enum class ContentsType : int32_t {
    None = 0,
    Valentine = 7000,
    Sakura = 7001,
    Travel = 7002,
    Wedding = 7003,
    Sports = 7004,
    ThemePark = 7005,
    HomeParty = 7006,
    Tenjin = 7007,
    WaterPark = 7008,
    Vacation = 7009,
    Birthday = 7010,
    OktoberFest = 7011,
    Gameshow = 7012,
    ThanksGiving = 7013,
    Halloween = 7014,
    NightCity = 7015,
    DidNothing = 7016,
    Sapporo = 7017,
    Christmas = 7018,
    NewYear = 7019,
    Wizardacademy = 7020,
    NewSemester = 7021,
    WhiteDay = 7022,
    AprilFools = 7023,
};
QUILLORY_ENUM_NAMES(ContentsType, None, Valentine, Sakura, Travel, Wedding, Sports, ThemePark,
                    HomeParty, Tenjin, WaterPark, Vacation, Birthday, OktoberFest, Gameshow,
                    ThanksGiving, Halloween, NightCity, DidNothing, Sapporo, Christmas, NewYear,
                    Wizardacademy, NewSemester, WhiteDay, AprilFools)

} // namespace game
