#pragma once
// The device's local wall clock as game code reads it: DeviceClock::Now(). It reads the running
// engine's clock, and the system clock when no engine runs (plain model tests).

#include "engine/time/DateTime.h"

namespace engine {

class DeviceClock {
public:
    static DateTime Now();    // local time
    static DateTime UtcNow(); // the same instant in UTC
    static DateTime Today();  // local midnight of today
};

} // namespace engine
