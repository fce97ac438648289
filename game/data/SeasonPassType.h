#pragma once
// The season-pass themes. Saved keys use the name as written or in lower case, as each key says.

#include <cstdint>

#include "engine/json/EnumNames.h"

namespace game {

enum class SeasonPassType : int32_t {
    None = 0,
    Baseball = 8000,
    Halloween = 8001,
    Maple = 8002,
    BlackFriday = 8003,
    Christmas = 8004,
    Winter = 8005,
    NewYear = 8006,
    Valentine = 8007,
    SpringCleaning = 8008,
    Picnic = 8009,
    Sakura = 8010,
    FilmFestival = 8011,
    Sportsday = 8012,
    Summerparty = 8013,
    Tenjin = 8014,
    Swimming = 8015,
};
QUILLORY_ENUM_NAMES(SeasonPassType, None, Baseball, Halloween, Maple, BlackFriday, Christmas,
                    Winter, NewYear, Valentine, SpringCleaning, Picnic, Sakura, FilmFestival,
                    Sportsday, Summerparty, Tenjin, Swimming)

} // namespace game
