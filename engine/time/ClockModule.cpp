/*
 * Owns the engine's device clock and keeps a typed pointer to it while it is manual.
 */
#include "engine/time/ClockModule.h"

#include "engine/time/SystemClock.h"

namespace engine {

ClockModule::ClockModule(Engine&) : clock_(std::make_unique<SystemClock>()) {}

void ClockModule::SetClock(std::unique_ptr<Clock> clock) {
    // Must run before the move empties `clock`; null leaves manual_ null.
    manual_ = dynamic_cast<ManualClock*>(clock.get());
    clock_ = clock ? std::move(clock) : std::make_unique<SystemClock>();
}

ManualClock& ClockModule::UseManualClock(DateTime now) {
    auto manual = std::make_unique<ManualClock>(now);
    ManualClock& ref = *manual;
    SetClock(std::move(manual));
    return ref;
}

} // namespace engine
