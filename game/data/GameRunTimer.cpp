/*
 * Counts play time as a saved total plus the open stretch since startTime_. Pausing folds that
 * stretch into the total and writes it to the life-cycle record; resuming only moves the start, so
 * the time in between is left out. Reading the time adds the open stretch on the fly and changes
 * nothing.
 */
#include "game/data/GameRunTimer.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/time/DeviceClock.h"
#include "game/data/UserAPI.h"

namespace game {

// The saved total is copied once here, so a record loaded afterwards would not be picked up.
GameRunTimer::GameRunTimer()
    : startTime_(GetCurrentTimeInSeconds()), totalRuntime_(UserAPI::GetLifeCycle().runtime),
      isRunning_(true) {}

int64_t GameRunTimer::GetCurrentTimeInSeconds() {
    return engine::DeviceClock::UtcNow().ToUnixSeconds();
}

int64_t GameRunTimer::Elapsed() const {
    return std::max<int64_t>(0, GetCurrentTimeInSeconds() - startTime_);
}

void GameRunTimer::PauseTimer() {
    // A second pause would add the same stretch again, since pausing leaves startTime_ where it
    // was.
    if (!isRunning_) {
        return;
    }
    totalRuntime_ += Elapsed();
    UserAPI::GetLifeCycle().runtime = totalRuntime_;
    isRunning_ = false;
}

void GameRunTimer::ResumeTimer() {
    // Moving the start while running would drop the stretch not yet added.
    if (isRunning_) {
        return;
    }
    startTime_ = GetCurrentTimeInSeconds();
    isRunning_ = true;
}

int64_t GameRunTimer::GetCurrentRuntime() const {
    return isRunning_ ? totalRuntime_ + Elapsed() : totalRuntime_;
}

std::string GameRunTimer::GetFormattedTime(TimeFormat format) const {
    int64_t seconds = GetCurrentRuntime();
    switch (format) {
    case TimeFormat::Minutes:
        return std::to_string(seconds / 60);
    case TimeFormat::Hours:
        return std::to_string(seconds / 3600);
    case TimeFormat::Default:
        // Hours are not wrapped at a day: 90061 seconds read "25h : 01m : 01s".
        return fmt::format("{:02}h : {:02}m : {:02}s", seconds / 3600, seconds / 60 % 60,
                           seconds % 60);
    case TimeFormat::Seconds:
        break;
    }
    return std::to_string(seconds);
}

} // namespace game
