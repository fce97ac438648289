#pragma once
// The game clock: the device's local time plus an offset that only the developer tool changes.
// The offset is not stored, so every launch starts without one. Nearly every game time is read
// here; the login day, the run timer and the last-access stamp read the device clock itself.

#include <cstdint>
#include <string_view>

#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

namespace game {

class TimeProvider {
public:
    // The developer's offset, one of the run's instances, so every run starts at zero.
    struct Offset {
        engine::TimeSpan offset;
    };

    // The device's local date-time plus the offset.
    static engine::DateTime Now();

    static void SetOffset(engine::TimeSpan offset);
    static void Reset();
    static engine::TimeSpan GetOffset();
    // The offset is never kept across launches; kept for the developer tool's button.
    static void SaveOffset() {}

    // A saved time (an end date, a charge start) further ahead of the clock than this beyond
    // its own length cannot come from a clock that was merely turned back a little: it was
    // written while the device clock stood far in the future, and is counted again from now.
    static constexpr engine::TimeSpan kFarAheadSlack = engine::TimeSpan(7, 0, 0, 0);
    // A time plus a span, held inside the calendar (a clock near its end must not throw).
    static engine::DateTime AddClamped(engine::DateTime at, engine::TimeSpan span);

    // Whole seconds from a recharge counter's saved stamp to `now`. A clock behind the stamp
    // counts 0 and the stamp stays, so turning the clock back and forward again never counts a
    // stretch twice; a stamp more than kFarAheadSlack ahead is moved to `now`. Both that and a
    // jump of more than kFarJump past the stamp are logged for `who`.
    static int64_t CountedSeconds(engine::DateTime& stamp, engine::DateTime now,
                                  std::string_view who);
    static constexpr engine::TimeSpan kFarJump = engine::TimeSpan(365, 0, 0, 0);
};

// A clock that periods read; tests give their own.
class ITimeProvider {
public:
    virtual ~ITimeProvider() = default;
    virtual engine::DateTime Now() const = 0;
};

// The default clock of every period: the game clock.
class LocalTimeProvider : public ITimeProvider {
public:
    engine::DateTime Now() const override { return TimeProvider::Now(); }
};

} // namespace game
