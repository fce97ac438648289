#pragma once
// The play time of the player, accumulated in the save record's Cycle.runtime in whole seconds
// of the device clock (UTC). It runs from start-up, stops while the application is paused and
// runs again when it comes back.

#include <cstdint>
#include <string>

namespace game {

enum class TimeFormat { Seconds = 0, Minutes = 1, Hours = 2, Default = 3 };

class GameRunTimer {
public:
    // Starts counting from the saved total.
    GameRunTimer();

    // The application paused: the stretch since the start is added and saved.
    void PauseTimer();
    // The application came back: counting goes on from now.
    void ResumeTimer();

    bool isRunning() const { return isRunning_; }
    int64_t GetCurrentRuntime() const;
    std::string GetFormattedTime(TimeFormat format) const;
    // Seconds since 1970 of the device clock's current UTC time.
    static int64_t GetCurrentTimeInSeconds();

private:
    // The stretch since the start; a clock turned back counts nothing rather than taking time
    // away.
    int64_t Elapsed() const;

    int64_t startTime_ = 0;
    int64_t totalRuntime_ = 0;
    bool isRunning_ = false;
};

} // namespace game
