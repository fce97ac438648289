/*
 * Turns amounts and durations into display text without keeping any state. Durations are cut to
 * whole units, never rounded.
 */
#include "game/data/StringUtil.h"

#include <cstdlib>

#include <fmt/format.h>

namespace game {

std::string StringUtil::ConvertToCurrency(int64_t number) {
    // Unsigned magnitude, so the most negative amount still formats.
    uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : number;
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (number < 0) {
        out += '-';
    }
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three: 1234567 gets one with
        // 6 left and one with 3 left. The i > 0 test keeps 123456 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return out;
}

// Custom duration formats show the components without a sign.
std::string StringUtil::ToMinSec(engine::TimeSpan ts) {
    return fmt::format("{:02}:{:02}", std::abs(ts.Minutes()), std::abs(ts.Seconds()));
}

std::string StringUtil::ConvertToTimeStr(double seconds) {
    auto ts = engine::TimeSpan::FromSeconds(seconds);
    return fmt::format("{:02}:{:02}:{:02}", std::abs(ts.Hours()), std::abs(ts.Minutes()),
                       std::abs(ts.Seconds()));
}

std::string StringUtil::ToHourMinSec(engine::TimeSpan ts) {
    // Hours come from the total ticks, so a day and six hours gives 30 rather than 6.
    auto hours = static_cast<int64_t>(ts.Ticks() / engine::TimeSpan::TicksPerHour);
    return fmt::format("{:02}:{:02}:{:02}", hours, ts.Minutes(), ts.Seconds());
}

// The largest unit above zero picks the format and smaller ones are dropped: 3 h 15 min 40 s gives
// "3 : 15".
std::string StringUtil::RemainTime(engine::TimeSpan ts) {
    if (ts.Days() > 0) {
        return fmt::format("{}D : {} : {}", ts.Days(), ts.Hours(), ts.Minutes());
    }
    if (ts.Hours() > 0) {
        return fmt::format("{} : {}", ts.Hours(), ts.Minutes());
    }
    if (ts.Minutes() > 0) {
        return fmt::format("{}m", ts.Minutes());
    }
    return fmt::format("{}s", ts.Seconds());
}

} // namespace game
