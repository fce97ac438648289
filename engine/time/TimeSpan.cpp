/*
 * Builds spans from fractional units through one rounding helper, and formats them from their
 * absolute value so that the sign appears only once.
 */
#include "engine/time/TimeSpan.h"

#include <cmath>

#include <fmt/format.h>

namespace engine {
namespace {

// llround takes halves away from zero: 1.5 milliseconds is 15,000 ticks. The product must fit in
// int64_t.
TimeSpan FromUnits(double value, int64_t ticksPerUnit) {
    return TimeSpan(static_cast<int64_t>(std::llround(value * static_cast<double>(ticksPerUnit))));
}

} // namespace

TimeSpan TimeSpan::FromDays(double days) {
    return FromUnits(days, TicksPerDay);
}
TimeSpan TimeSpan::FromHours(double hours) {
    return FromUnits(hours, TicksPerHour);
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return FromUnits(minutes, TicksPerMinute);
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return FromUnits(seconds, TicksPerSecond);
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return FromUnits(milliseconds, TicksPerMillisecond);
}

std::string TimeSpan::ToString() const {
    TimeSpan d = Duration();
    std::string text = ticks_ < 0 ? "-" : "";
    if (d.Days() != 0) {
        text += fmt::format("{}.", d.Days());
    }
    text += fmt::format("{:02}:{:02}:{:02}", d.Hours(), d.Minutes(), d.Seconds());
    // The remainder is in ticks, so seven padded digits are needed: 5,000,000 prints as .5000000,
    // and zero prints nothing.
    if (int64_t fraction = d.ticks_ % TicksPerSecond) {
        text += fmt::format(".{:07}", fraction);
    }
    return text;
}

} // namespace engine
