#pragma once
// Feature and seasonal-theme unlock flags of the contents section. Members 0 to 11 and 36 to 38
// are features; 12 to 35 are the seasonal themes, in the order of the season events (7000 up).

#include <cstdint>

#include "engine/json/EnumNames.h"

namespace game {

enum class UnLockContent : int32_t {
    OutGame = 0,
    Shop = 1,
    Collection = 2,
    Inven = 3,
    Pass = 4,
    StarterPack = 5,
    DailyGift = 6,
    PowerMode = 7,
    DailyBonus = 8,
    StarGift = 9,
    DoubleDia = 10,
    DimSum = 11,
    Valentine = 12,
    Sakura = 13,
    Travel = 14,
    Wedding = 15,
    Sport = 16,
    ThemePark = 17,
    HomeParty = 18,
    Tenjin = 19,
    WaterPark = 20,
    Vacation = 21,
    Birthday = 22,
    OktoberFest = 23,
    Gameshow = 24,
    ThanksGiving = 25,
    Halloween = 26,
    NightCity = 27,
    DidNothing = 28,
    Sapporo = 29,
    Christmas = 30,
    NewYear = 31,
    Wizardacademy = 32,
    NewSemester = 33,
    WhiteDay = 34,
    AprilFools = 35,
    FixedOrder = 36,
    FreeDia = 37,
    OnlyOneChance = 38,
};
QUILLORY_ENUM_NAMES(UnLockContent, OutGame, Shop, Collection, Inven, Pass, StarterPack, DailyGift,
                    PowerMode, DailyBonus, StarGift, DoubleDia, DimSum, Valentine, Sakura, Travel,
                    Wedding, Sport, ThemePark, HomeParty, Tenjin, WaterPark, Vacation, Birthday,
                    OktoberFest, Gameshow, ThanksGiving, Halloween, NightCity, DidNothing, Sapporo,
                    Christmas, NewYear, Wizardacademy, NewSemester, WhiteDay, AprilFools,
                    FixedOrder, FreeDia, OnlyOneChance)

} // namespace game
