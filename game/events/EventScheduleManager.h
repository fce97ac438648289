#pragma once
// The local event calendar: which season passes are open, read from the calendar table
// against the device's local time when the calendar is built. An entry is open from its start
// day 00:00:00 to its close day 23:59:59.

#include <optional>
#include <vector>

#include "engine/time/DateTime.h"
#include "game/data/SeasonPassState.h"
#include "game/data/tables/EventScheduleData.h"

namespace game {

class EventScheduleManager {
public:
    // Season-pass rows of the calendar are type 1.
    static constexpr int32_t kSeasonPassRow = 1;

    EventScheduleManager(const EventScheduleData& data, engine::DateTime now);

    // The first open season pass, or none; whether a theme's pass is open at `now`.
    const SeasonPassState* GetCurrentState() const;
    bool PassChance(SeasonPassType type, engine::DateTime now) const;

private:
    std::vector<SeasonPassState> states_;
};

} // namespace game
