/*
 * Converts the system clock's time since the Unix epoch to whole ticks and shifts it to DateTime's
 * year-1 origin.
 */
#include "engine/time/SystemClock.h"

#include <chrono>

namespace engine {

DateTime SystemClock::UtcNow() const {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto ticks =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(since)
            .count();
    return DateTime(DateTime::UnixEpochTicks + ticks, DateTimeKind::Utc);
}

} // namespace engine
