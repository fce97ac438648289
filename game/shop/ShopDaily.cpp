/*
 * Turns times into whole day numbers and compares them with the day kept in the log store.
 */
#include "game/shop/ShopDaily.h"

#include "engine/time/TimeSpan.h"
#include "game/data/UserAPI.h"

namespace game {

int64_t ShopDaily::DayOf(engine::DateTime at) {
    return at.Ticks() / engine::TimeSpan::TicksPerDay;
}

bool ShopDaily::Roll(const std::string& dayKey, engine::DateTime now) {
    const int64_t today = DayOf(now);
    const int64_t last = UserAPI::GetLogData(dayKey, 0);
    if (last <= 0 || last == today) {
        return false;
    }
    // Stored whichever way the day moved: from 100 to 101 returns true, from 100 to 99 returns
    // false.
    UserAPI::UpdateLogData(dayKey, today);
    return today > last;
}

void ShopDaily::Stamp(const std::string& dayKey, engine::DateTime now) {
    UserAPI::UpdateLogData(dayKey, DayOf(now));
}

engine::DateTime ShopDaily::NextReset(engine::DateTime now) {
    return now.Date().AddDays(1);
}

} // namespace game
