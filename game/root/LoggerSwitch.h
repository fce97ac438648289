#pragma once
// The game's switch for the engine's everyday log lines (warnings and errors always pass).
// Muting lasts as long as the run: the log's own setting outlives runs, so the switch, one of
// the run's instances, puts it back when the run goes.

namespace game {

class LoggerSwitch {
public:
    LoggerSwitch() = default;
    ~LoggerSwitch();
    LoggerSwitch(const LoggerSwitch&) = delete;
    LoggerSwitch& operator=(const LoggerSwitch&) = delete;

    // Mutes the debug and info lines for the rest of the run.
    static void Off();
};

} // namespace game
