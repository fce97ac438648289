/*
 * Local time and today's midnight both derive from UtcNow, so one choice of clock governs them;
 * midnight is cut after the zone conversion.
 */
#include "engine/time/DeviceClock.h"

#include "engine/time/ClockModule.h"
#include "engine/time/SystemClock.h"

namespace engine {

DateTime DeviceClock::UtcNow() {
    if (Engine* engine = Engine::TryCurrent()) {
        return engine->Module<ClockModule>().clock().UtcNow();
    }
    return SystemClock().UtcNow();
}

DateTime DeviceClock::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DeviceClock::Today() {
    return Now().Date();
}

} // namespace engine
