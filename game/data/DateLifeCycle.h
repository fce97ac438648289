#pragma once
// A named reset period: a day, a week ending on Sunday, seven days, two days, or a number of
// minutes. Its end date is kept in the save record's cycle section under its id, so daily and
// weekly resets survive restarts. Owners test CheckExpired (or HasDayChanged), reset their own
// data and call RefreshEndDate; a period missed for days moves on to the next end from now.
//
// The device clock may be turned back or stand far in the future. A clock turned back never
// makes a period expire again: the saved end date stays until the clock reaches it. Only an end
// date further ahead than the period's length plus TimeProvider::kFarAheadSlack, which only a
// clock far in the future can have written, is moved to the next end from now (logged).

#include <functional>
#include <memory>
#include <string>

#include "engine/event/Event.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "game/data/TimeProvider.h"

namespace game {

class DateLifeCycle {
public:
    enum class Type { Day = 0, EveryWeek = 1, Weekly = 2, TwoDay = 3 };
    using Clock = std::shared_ptr<const ITimeProvider>;

    // A period of a kind; a missing end date is written now. `onFirstInit` runs when the save
    // has no end date for the id (or one of 0).
    DateLifeCycle(Type type, std::string lifeCycleId, std::function<void()> onFirstInit = {},
                  Clock timeProvider = {});
    // A period of a number of minutes; `setEndDate` says whether a missing end date is written
    // now (without one the period is expired at once).
    DateLifeCycle(int addMinFromNow, std::string lifeCycleId, bool setEndDate,
                  Clock timeProvider = {});
    DateLifeCycle(int addMinFromNow, std::string lifeCycleId, std::function<void()> onFirstInit,
                  bool setEndDate, Clock timeProvider = {});

    // Raised by Init when the loaded period has already expired.
    engine::Event<> OnExpired{"DateLifeCycle.OnExpired"};

    // Loads the end date; the constructors call it.
    void Init(bool setEndDate);

    engine::DateTime EndDate() const { return endDate_; }
    void SetEndDate(engine::DateTime endDate) { endDate_ = endDate; }
    // EndDate minus now; also kept as the last remaining time.
    engine::TimeSpan RemainDate();
    engine::TimeSpan lastRemain() const { return remain_; }
    bool CheckExpired();
    // Writes the next end date from now under the id and takes it.
    void RefreshEndDate();
    // Day periods only: the clock's date is past the day the period was set for.
    bool HasDayChanged();
    // The limited shop's timer: now (game clock) plus the minutes, kept under a persistent key
    // of its own (not in the save record) and flushed.
    void ResetToDefaultDuration(const std::string& key, int minutes);

    Type type() const { return type_; }
    const std::string& id() const { return lifeCycleId_; }
    std::string ToString() const;

    // The end date a period of this kind would take if refreshed at `now`.
    static engine::DateTime CalcEndDate(Type type, int addMinFromNow, engine::DateTime now);

private:
    engine::DateTime Now() const { return clock_->Now(); }
    // The period's full length, for telling a far-future end date from a turned-back clock.
    engine::TimeSpan Length() const;
    void ForgetFarFutureEnd();
    void Write(int64_t ticks);

    Type type_ = Type::Day;
    int addMinFromNow_ = 0;
    std::string lifeCycleId_;
    Clock clock_;
    engine::DateTime endDate_;
    engine::TimeSpan remain_;
};

} // namespace game
