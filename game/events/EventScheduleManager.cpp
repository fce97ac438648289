/*
 * Turns the calendar table into two lists of open entries, one for season events and one for
 * passes, and answers questions about them. UpdateSchedule fills the lists at construction;
 * lookups go through the two Find overloads, so a type that was not open then is treated as
 * absent. Later checks compare the stored close time with a given time or with
 * TimeProvider::Now(). The finished and closed flags are kept through UserAPI under keys made from
 * the type and its close time.
 */
#include "game/events/EventScheduleManager.h"

#include "engine/core/Log.h"
#include "engine/json/EnumNames.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"
#include "game/ui/StringTables.h"

namespace game {

namespace {

constexpr const char* kSource = "EventScheduleManager";

// A {year, month, day} date of the table at a time of day; none for a malformed date.
std::optional<engine::DateTime> DateOf(const std::vector<int16_t>& ymd, int hour, int minute,
                                       int second) {
    // The month is checked before DaysInMonth is asked, so that call gets only months 1 to 12. Day
    // 30 of month 2 gives none, as does a list with fewer than three numbers; numbers after the
    // third are ignored.
    if (ymd.size() < 3 || ymd[0] < 1 || ymd[0] > 9999 || ymd[1] < 1 || ymd[1] > 12 || ymd[2] < 1 ||
        ymd[2] > engine::DateTime::DaysInMonth(ymd[0], ymd[1])) {
        return std::nullopt;
    }
    return engine::DateTime(ymd[0], ymd[1], ymd[2], hour, minute, second);
}

std::string Pad2(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

// `data` is kept by reference and has to outlive the manager.
EventScheduleManager::EventScheduleManager(const EventScheduleData& data, engine::DateTime now)
    : data_(data) {
    UpdateSchedule(now);
}

bool EventScheduleManager::GetCanOpen(const std::vector<int16_t>& startDate,
                                      const std::vector<int16_t>& closeDate, engine::DateTime now) {
    auto start = DateOf(startDate, 0, 0, 0);
    auto close = DateOf(closeDate, 23, 59, 59);
    return start && close && *start <= now && now < *close;
}

void EventScheduleManager::UpdateSchedule(engine::DateTime now) {
    // Each list keeps the table's row order, which matters later: GetActiveEventType searches from
    // the back and GetCurrentState takes the front.
    for (int32_t kind : {kSeasonEventRow, kSeasonPassRow}) {
        for (const auto& row : data_.properties) {
            if (row.type != kind) {
                continue;
            }
            auto close = DateOf(row.closeDate, 23, 59, 59);
            // GetCanOpen would reject a malformed date without a word, so the dates are parsed
            // here first to log the row.
            if (!close || !DateOf(row.startDate, 0, 0, 0)) {
                engine::Log::Warn(kSource, "calendar row of {} has a malformed date",
                                  kind == kSeasonEventRow ? static_cast<int>(row.contentsKey)
                                                          : static_cast<int>(row.passTypeKey));
                continue;
            }
            if (!GetCanOpen(row.startDate, row.closeDate, now)) {
                continue;
            }
            if (kind == kSeasonEventRow) {
                scheduleStates_.push_back({row.contentsKey, true, *close});
            } else {
                seasonPassStates_.push_back({row.passTypeKey, true, *close});
            }
        }
    }
}

// --- season events ---------------------------------------------------------------------------

const ScheduleState* EventScheduleManager::Find(ContentsType type) const {
    // The first entry wins when a type is listed twice. The pointer goes into the vector, so it
    // must not be kept across an UpdateSchedule call that adds entries.
    for (const auto& state : scheduleStates_) {
        if (state.type == type) {
            return &state;
        }
    }
    return nullptr;
}

ContentsType EventScheduleManager::GetActiveEventType() const {
    for (auto it = scheduleStates_.rbegin(); it != scheduleStates_.rend(); ++it) {
        // The bound itself is excluded: 6999 is skipped and 7000 counts. With 7001 and then 7003
        // listed, 7003 is returned.
        if (static_cast<int32_t>(it->type) > kFirstEventTheme) {
            return it->type;
        }
    }
    return ContentsType::None;
}

engine::DateTime EventScheduleManager::GetCloseTime(ContentsType type) const {
    const auto* state = Find(type);
    // An unlisted type is given the current time, which leaves it no time to run.
    return state ? state->closeTime : TimeProvider::Now();
}

bool EventScheduleManager::SeasonEventChance(ContentsType type) const {
    return SeasonEventChance(type, TimeProvider::Now());
}

bool EventScheduleManager::SeasonEventChance(ContentsType type, engine::DateTime now) const {
    const auto* state = Find(type);
    return state && state->canOpen && !(state->closeTime < now) && !GetPurchased(type) &&
           !IsMarkedClosed(type);
}

// The close time is part of the key, so a later season of the same type with another close time
// starts without the flag.
std::string EventScheduleManager::PurchasedKey(ContentsType type, engine::DateTime closeTime) {
    return "Purchased_" + engine::EnumToString(type) + "_" +
           closeTime.ToString("yyyy-MM-dd HH:mm:ss");
}

std::string EventScheduleManager::ClosedKey(ContentsType type, engine::DateTime closeTime) {
    return "Closed_" + engine::EnumToString(type) + "_" + closeTime.ToString("yyyy-MM-dd HH:mm:ss");
}

bool EventScheduleManager::GetPurchased(ContentsType type) const {
    const auto* state = Find(type);
    return state && UserAPI::GetLogData(PurchasedKey(type, state->closeTime), 0) == 1;
}

void EventScheduleManager::SetPurchase(ContentsType type) {
    if (const auto* state = Find(type)) {
        UserAPI::UpdateLogData(PurchasedKey(type, state->closeTime), 1);
    }
}

bool EventScheduleManager::IsMarkedClosed(ContentsType type) const {
    const auto* state = Find(type);
    return state && UserAPI::GetLogData(ClosedKey(type, state->closeTime), 0) == 1;
}

bool EventScheduleManager::MarkClosedIfOver(ContentsType type, engine::DateTime now) {
    const auto* state = Find(type);
    if (!state) {
        // Only entries open at the build are listed, so an absent type counts as closed.
        return true;
    }
    // Checked before the clock, so a season already marked is not written and logged again.
    if (IsMarkedClosed(type)) {
        return true;
    }
    if (state->closeTime < now) {
        UserAPI::UpdateLogData(ClosedKey(type, state->closeTime), 1);
        engine::Log::Info(kSource, "season {} closed at {}", engine::EnumToString(type),
                          state->closeTime.ToString());
        return true;
    }
    return false;
}

std::string EventScheduleManager::GetLeftTime(ContentsType type) const {
    return GetLeftTime(type, TimeProvider::Now());
}

std::string EventScheduleManager::GetLeftTime(ContentsType type, engine::DateTime now) const {
    const auto* state = Find(type);
    if (!state) {
        return "00:00:00";
    }
    engine::TimeSpan left = state->closeTime - now;
    // Also covers a close time already passed, where the difference is negative.
    if (left.TotalSeconds() <= 0) {
        return "00:00:00";
    }
    // From 24 hours on, days are shown and the seconds are left out: 49 hours 5 minutes reads "2D
    // 01:05", while 9 hours 5 minutes 3 seconds reads "09:05:03".
    if (left.TotalHours() >= 24) {
        return std::to_string(left.Days()) + "D " + Pad2(left.Hours()) + ":" + Pad2(left.Minutes());
    }
    return Pad2(static_cast<int>(left.TotalHours())) + ":" + Pad2(left.Minutes()) + ":" +
           Pad2(left.Seconds());
}

// --- season passes ---------------------------------------------------------------------------

const SeasonPassState* EventScheduleManager::Find(SeasonPassType type) const {
    for (const auto& state : seasonPassStates_) {
        if (state.type == type) {
            return &state;
        }
    }
    return nullptr;
}

const SeasonPassState* EventScheduleManager::GetCurrentState() const {
    return seasonPassStates_.empty() ? nullptr : &seasonPassStates_.front();
}

bool EventScheduleManager::PassChance(SeasonPassType type) const {
    return PassChance(type, TimeProvider::Now());
}

bool EventScheduleManager::PassChance(SeasonPassType type, engine::DateTime now) const {
    if (!GetCurrentState()) {
        return false;
    }
    const auto* state = Find(type);
    return state && state->canOpen && !(state->CloseTime < now);
}

std::string EventScheduleManager::GetLeftTime(SeasonPassType type) const {
    return GetLeftTime(type, TimeProvider::Now(), StringTables::Current().Get("event_over"));
}

std::string EventScheduleManager::GetLeftTime(SeasonPassType type, engine::DateTime now,
                                              std::string_view overText) const {
    const auto* state = Find(type);
    // A pass that is not listed gets the same text as one whose time has run out.
    if (!state) {
        return std::string(overText);
    }
    engine::TimeSpan left = state->CloseTime - now;
    if (left.TotalSeconds() <= 0) {
        return std::string(overText);
    }
    if (left.TotalHours() >= 24) {
        return std::to_string(left.Days()) + "D " + Pad2(left.Hours()) + ":" + Pad2(left.Minutes());
    }
    // The hours are not padded here, unlike in the season countdown: 9 hours 5 minutes 3 seconds
    // reads "9:05:03".
    return std::to_string(static_cast<int>(left.TotalHours())) + ":" + Pad2(left.Minutes()) + ":" +
           Pad2(left.Seconds());
}

std::string EventScheduleManager::GetVisitedPrefix(SeasonPassType type) const {
    const auto* state = Find(type);
    // An unlisted pass has no close day to write, so its prefix is empty.
    return state ? state->CloseTime.ToString("yyMMdd") : std::string();
}

} // namespace game
