#pragma once
// The running engine's device clock: the system clock until a test or the test driver puts a
// manual one in its place.

#include <memory>

#include "engine/core/Engine.h"
#include "engine/time/ManualClock.h"

namespace engine {

class ClockModule : public EngineModule {
public:
    explicit ClockModule(Engine& engine);

    Clock& clock() { return *clock_; }
    void SetClock(std::unique_ptr<Clock> clock);
    // Replaces the clock by a manual one standing at `now` and returns it.
    ManualClock& UseManualClock(DateTime now);
    // The manual clock in use, or null while the system clock runs.
    ManualClock* manualClock() { return manual_; }

private:
    std::unique_ptr<Clock> clock_;
    ManualClock* manual_ = nullptr;
};

} // namespace engine
