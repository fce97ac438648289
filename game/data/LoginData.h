#pragma once
// The login-day counter (the save record's Contents.LoginDay): one more for every device-clock
// day the game is started on, at most one per check however many days passed.

#include <memory>

#include "game/data/DateLifeCycle.h"

namespace game {

class LoginData {
public:
    static constexpr const char* kLifeCycleId = "LoginDayLifeCycle";

    // At start-up, after the save record is loaded: builds the day period and counts today.
    void InitializeLoginDay();
    // Counts a new device-clock day once.
    void UpdateLoginDay();

private:
    std::unique_ptr<DateLifeCycle> lifeCycle_;
};

} // namespace game
