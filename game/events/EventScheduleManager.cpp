#include "game/events/EventScheduleManager.h"

#include "engine/core/Log.h"

namespace game {

namespace {

// A {year, month, day} date of the table at a time of day; none for a malformed date.
std::optional<engine::DateTime> DateOf(const std::vector<int16_t>& ymd, int hour, int minute,
                                       int second) {
    if (ymd.size() != 3 || ymd[0] < 1 || ymd[0] > 9999 || ymd[1] < 1 || ymd[1] > 12 || ymd[2] < 1 ||
        ymd[2] > engine::DateTime::DaysInMonth(ymd[0], ymd[1])) {
        return std::nullopt;
    }
    return engine::DateTime(ymd[0], ymd[1], ymd[2], hour, minute, second);
}

} // namespace

EventScheduleManager::EventScheduleManager(const EventScheduleData& data, engine::DateTime now) {
    for (const auto& row : data.properties) {
        if (row.type != kSeasonPassRow) {
            continue;
        }
        auto start = DateOf(row.startDate, 0, 0, 0);
        auto close = DateOf(row.closeDate, 23, 59, 59);
        if (!start || !close) {
            engine::Log::Warn("EventScheduleManager", "calendar row of {} has a malformed date",
                              static_cast<int>(row.passTypeKey));
            continue;
        }
        if (*start <= now && now <= *close) {
            states_.push_back({row.passTypeKey, true, *close});
        }
    }
}

const SeasonPassState* EventScheduleManager::GetCurrentState() const {
    return states_.empty() ? nullptr : &states_.front();
}

bool EventScheduleManager::PassChance(SeasonPassType type, engine::DateTime now) const {
    if (states_.empty()) {
        return false;
    }
    for (const auto& state : states_) {
        if (state.type == type) {
            return state.canOpen && !(state.CloseTime < now);
        }
    }
    return false;
}

} // namespace game
