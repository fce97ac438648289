#pragma once
// Texts of amounts and durations as the HUD, the bottom bar and the timers show them.

#include <cstdint>
#include <string>

#include "engine/time/TimeSpan.h"

namespace game {

class StringUtil {
public:
    // Amounts: 1234567 -> "1,234,567", negatives with a leading "-".
    static std::string ConvertToCurrency(int64_t number);
    static std::string ToCurrencyUnit(int32_t number) { return ConvertToCurrency(number); }
    static std::string ToCurrencyUnit(int64_t number) { return ConvertToCurrency(number); }

    // Durations: "mm:ss" (hours dropped), "hh:mm:ss" of seconds (days dropped), whole hours
    // "30:04:05", and the short countdown "2D : 3 : 4", "3 : 15", "5m", "0s".
    static std::string ToMinSec(engine::TimeSpan ts);
    static std::string ConvertToTimeStr(double seconds);
    static std::string ToHourMinSec(engine::TimeSpan ts);
    static std::string RemainTime(engine::TimeSpan ts);
};

} // namespace game
