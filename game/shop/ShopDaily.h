#pragma once
// The day rule of the shop's daily counts (the energy shop's purchases and ads, the free
// diamonds): they reset once when the game clock's date moves past the day of the last reset.
// A clock turned back to an earlier day resets nothing; it only moves the remembered day back,
// so the next midnight resets once again and a clock that was ahead never locks the counts.

#include <cstdint>
#include <string>

#include "engine/time/DateTime.h"

namespace game {

class ShopDaily {
public:
    // The local day number of a time (days since the year 1).
    static int64_t DayOf(engine::DateTime at);
    // Whether the counts kept under the day key reset now; records the new day when it moved. A
    // record without a day has counted nothing yet: nothing resets and nothing is written.
    static bool Roll(const std::string& dayKey, engine::DateTime now);
    // Records the day a count was taken on; every step that counts calls it.
    static void Stamp(const std::string& dayKey, engine::DateTime now);
    // The next local midnight after `now`.
    static engine::DateTime NextReset(engine::DateTime now);
};

} // namespace game
