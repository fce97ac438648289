#pragma once
// Where the device's idea of "now" comes from: the system, or a clock that tests and the test
// driver set and move by hand.

#include "engine/time/DateTime.h"

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;

    // The current instant as a UTC time; local time follows from the zone, as on a device whose
    // wall clock jumps at a daylight-saving change.
    virtual DateTime UtcNow() const = 0;
    DateTime Now() const { return UtcNow().ToLocalTime(); }
};

} // namespace engine
