#pragma once
// A clock that stands still until it is set or advanced: tests and the test driver's
// "clock +SECONDS" command use it to make time pass without waiting.

#include "engine/time/Clock.h"

namespace engine {

class ManualClock : public Clock {
public:
    // A local or unspecified time counts as local wall time.
    explicit ManualClock(DateTime now);

    DateTime UtcNow() const override { return utcNow_; }

    // Setting and moving; a negative span turns the clock back.
    void Set(DateTime now);
    void Advance(TimeSpan span) { utcNow_ += span; }
    void AdvanceSeconds(double seconds) { Advance(TimeSpan::FromSeconds(seconds)); }

private:
    DateTime utcNow_;
};

} // namespace engine
