/*
 * Converts each time it is given to UTC, so UtcNow returns it unchanged.
 */
#include "engine/time/ManualClock.h"

namespace engine {

ManualClock::ManualClock(DateTime now) : utcNow_(now.ToUniversalTime()) {}

void ManualClock::Set(DateTime now) {
    utcNow_ = now.ToUniversalTime();
}

} // namespace engine
