/*
 * Supplies the game's time as the device clock shifted by an offset held in the current run, and
 * counts the seconds elapsed since a saved stamp. With no offset instance to be found, reads take
 * the offset as zero and writes do nothing.
 */
#include "game/data/TimeProvider.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/DeviceClock.h"
#include "game/data/GameRun.h"

namespace game {

namespace {

TimeProvider::Offset* TryOffset() {
    return GameRun::FindCurrent<TimeProvider::Offset>();
}

} // namespace

engine::DateTime TimeProvider::Now() {
    auto now = engine::DeviceClock::Now();
    auto* state = TryOffset();
    return state ? AddClamped(now, state->offset) : now;
}

void TimeProvider::SetOffset(engine::TimeSpan offset) {
    if (auto* state = TryOffset()) {
        state->offset = offset;
    }
}

void TimeProvider::Reset() {
    SetOffset(engine::TimeSpan::Zero());
}

engine::TimeSpan TimeProvider::GetOffset() {
    auto* state = TryOffset();
    return state ? state->offset : engine::TimeSpan::Zero();
}

engine::DateTime TimeProvider::AddClamped(engine::DateTime at, engine::TimeSpan span) {
    int64_t ticks = at.Ticks();
    int64_t delta = span.Ticks();
    int64_t result;
    // The room left is compared before adding, because ticks + delta could overflow. Going down,
    // 30 ticks and a delta of -50 give 0.
    if (delta > 0 && ticks > engine::DateTime::MaxTicks - delta) {
        result = engine::DateTime::MaxTicks;
    } else if (delta < 0 && ticks < -delta) {
        result = 0;
    } else {
        result = ticks + delta;
    }
    return engine::DateTime(result, at.Kind());
}

int64_t TimeProvider::CountedSeconds(engine::DateTime& stamp, engine::DateTime now,
                                     std::string_view who) {
    auto elapsed = now - stamp;
    if (elapsed < engine::TimeSpan::Zero()) {
        if (-elapsed > kFarAheadSlack) {
            engine::Log::Warn(who,
                              "the charge start is {:.1f} days ahead of the clock, as only a clock "
                              "far in the future could set it; counting starts again now",
                              -elapsed.TotalDays());
            // With the slack of 7 days, a stamp 10 days ahead is moved here through the caller's
            // reference, while one 3 days ahead is left alone. Both count 0.
            stamp = now;
        }
        return 0;
    }
    if (elapsed > kFarJump) {
        engine::Log::Warn(who, "the clock is {:.0f} days past the charge start; the counter fills",
                          elapsed.TotalDays());
    }
    // Division drops the unfinished second, so 2.9 s counts as 2. The stamp is not advanced here;
    // that is up to the caller.
    return elapsed.Ticks() / engine::TimeSpan::TicksPerSecond;
}

} // namespace game
