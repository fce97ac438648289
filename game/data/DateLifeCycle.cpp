/*
 * Keeps a period's end date under an id in the save record and tells whether it has passed. A
 * constructor runs the first-use callback if nothing is saved, then Init loads or creates the end
 * date and raises OnExpired if it is over. Questions about the remaining time go through
 * ForgetFarFutureEnd, which pulls in an end that lies too far ahead of the clock. Expiry alone
 * starts no new period; RefreshEndDate does that.
 */
#include "game/data/DateLifeCycle.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/UserAPI.h"

namespace game {

namespace {

constexpr const char* kSource = "DateLifeCycle";

const char* TypeName(DateLifeCycle::Type type) {
    switch (type) {
    case DateLifeCycle::Type::Day:
        return "Day";
    case DateLifeCycle::Type::EveryWeek:
        return "EveryWeek";
    case DateLifeCycle::Type::Weekly:
        return "Weekly";
    case DateLifeCycle::Type::TwoDay:
        return "TwoDay";
    }
    return "Weekly";
}

// Zero stands for no entry. The lookup uses find, so asking about an id does not add it to the
// record.
int64_t SavedTicks(const std::string& id) {
    const auto& cycles = UserAPI::GetLifeCycle().dateCycle;
    auto it = cycles.find(id);
    return it == cycles.end() ? 0 : it->second;
}

DateLifeCycle::Clock OrGameClock(DateLifeCycle::Clock clock) {
    return clock ? std::move(clock) : std::make_shared<LocalTimeProvider>();
}

} // namespace

DateLifeCycle::DateLifeCycle(Type type, std::string lifeCycleId, std::function<void()> onFirstInit,
                             Clock timeProvider)
    : type_(type), lifeCycleId_(std::move(lifeCycleId)), clock_(OrGameClock(timeProvider)) {
    // This has to come before Init, which can save an end date and so make the id look used.
    if (onFirstInit && SavedTicks(lifeCycleId_) == 0) {
        onFirstInit();
    }
    Init(true);
}

DateLifeCycle::DateLifeCycle(int addMinFromNow, std::string lifeCycleId, bool setEndDate,
                             Clock timeProvider)
    : addMinFromNow_(addMinFromNow), lifeCycleId_(std::move(lifeCycleId)),
      clock_(OrGameClock(timeProvider)) {
    Init(setEndDate);
}

DateLifeCycle::DateLifeCycle(int addMinFromNow, std::string lifeCycleId,
                             std::function<void()> onFirstInit, bool setEndDate, Clock timeProvider)
    : addMinFromNow_(addMinFromNow), lifeCycleId_(std::move(lifeCycleId)),
      clock_(OrGameClock(timeProvider)) {
    if (onFirstInit && SavedTicks(lifeCycleId_) == 0) {
        onFirstInit();
    }
    Init(setEndDate);
}

// For 10 May 15:00, Day ends on 11 May 00:00, TwoDay on 12 May 00:00 and Weekly on 17 May 15:00,
// the only type that keeps the time of day. EveryWeek adds 7 minus the weekday number: number 3
// gives midnight four days on, number 0 a full seven. A positive minute count overrides the type.
engine::DateTime DateLifeCycle::CalcEndDate(Type type, int addMinFromNow, engine::DateTime now) {
    using engine::TimeSpan;
    if (addMinFromNow > 0) {
        return TimeProvider::AddClamped(now, TimeSpan::FromMinutes(addMinFromNow));
    }
    auto today = now.Date();
    switch (type) {
    case Type::Day:
        return TimeProvider::AddClamped(today, TimeSpan(1, 0, 0, 0));
    case Type::EveryWeek:
        return TimeProvider::AddClamped(today,
                                        TimeSpan(7 - static_cast<int>(now.DayOfWeek()), 0, 0, 0));
    case Type::TwoDay:
        return TimeProvider::AddClamped(today, TimeSpan(2, 0, 0, 0));
    case Type::Weekly:
        break;
    }
    return TimeProvider::AddClamped(now, TimeSpan(7, 0, 0, 0));
}

// The longest lead CalcEndDate can give, not the exact one: Day set at 15:00 ends after 9 hours,
// yet counts as one day here. ForgetFarFutureEnd relies on this upper bound.
engine::TimeSpan DateLifeCycle::Length() const {
    using engine::TimeSpan;
    if (addMinFromNow_ > 0) {
        return TimeSpan::FromMinutes(addMinFromNow_);
    }
    switch (type_) {
    case Type::Day:
        return TimeSpan(1, 0, 0, 0);
    case Type::TwoDay:
        return TimeSpan(2, 0, 0, 0);
    case Type::EveryWeek:
    case Type::Weekly:
        break;
    }
    return TimeSpan(7, 0, 0, 0);
}

// With nothing saved and setEndDate false, the end stays at tick zero, so the period counts as
// expired and nothing is written.
void DateLifeCycle::Init(bool setEndDate) {
    int64_t ticks = SavedTicks(lifeCycleId_);
    if (ticks == 0 && setEndDate) {
        ticks = CalcEndDate(type_, addMinFromNow_, Now()).Ticks();
        Write(ticks);
    }
    if (ticks < 0 || ticks > engine::DateTime::MaxTicks) {
        engine::Log::Warn(kSource, "{}: the saved end date {} is no date; the period is over",
                          lifeCycleId_, ticks);
        ticks = 0;
    }
    endDate_ = engine::DateTime(ticks);
    if (CheckExpired()) {
        OnExpired.Raise();
    }
}

void DateLifeCycle::ForgetFarFutureEnd() {
    if (endDate_.Ticks() == 0) {
        return;
    }
    auto now = Now();
    auto ahead = endDate_ - now;
    if (ahead <= Length() + TimeProvider::kFarAheadSlack) {
        return;
    }
    auto next = CalcEndDate(type_, addMinFromNow_, now);
    engine::Log::Warn(kSource,
                      "{}: the end date {} is {:.1f} days ahead of the clock, as only a clock far "
                      "in the future could set it; it ends at {} instead",
                      lifeCycleId_, endDate_.ToString("yyyy/MM/dd HH:mm:ss"), ahead.TotalDays(),
                      next.ToString("yyyy/MM/dd HH:mm:ss"));
    endDate_ = next;
    Write(next.Ticks());
}

engine::TimeSpan DateLifeCycle::RemainDate() {
    ForgetFarFutureEnd();
    // Kept for ToString, which prints the value from the last query instead of computing it anew.
    remain_ = endDate_ - Now();
    return remain_;
}

bool DateLifeCycle::CheckExpired() {
    return RemainDate() <= engine::TimeSpan::Zero();
}

void DateLifeCycle::RefreshEndDate() {
    endDate_ = CalcEndDate(type_, addMinFromNow_, Now());
    Write(endDate_.Ticks());
}

bool DateLifeCycle::HasDayChanged() {
    if (type_ != Type::Day) {
        return false;
    }
    ForgetFarFutureEnd();
    // The end date is the midnight after the day the period was set for.
    auto setFor = TimeProvider::AddClamped(endDate_, engine::TimeSpan(-1, 0, 0, 0)).Date();
    // An end of 11 May 00:00 was set for 10 May, so this turns true on 11 May. A clock moved back
    // to an earlier day gives false.
    return Now().Date() > setFor;
}

void DateLifeCycle::ResetToDefaultDuration(const std::string& key, int minutes) {
    endDate_ =
        TimeProvider::AddClamped(TimeProvider::Now(), engine::TimeSpan::FromMinutes(minutes));
    engine::PlayerPrefs::SetString(key, std::to_string(endDate_.Ticks()));
    engine::PlayerPrefs::Save();
}

std::string DateLifeCycle::ToString() const {
    return fmt::format("DateLifeCycle: Type={}, EndDate={}, RemainDate={}", TypeName(type_),
                       endDate_.ToString(), remain_.ToString());
}

// Changes only the record in memory; nothing here saves it to disk.
void DateLifeCycle::Write(int64_t ticks) {
    UserAPI::GetLifeCycle().dateCycle.insert_or_assign(lifeCycleId_, ticks);
}

} // namespace game
