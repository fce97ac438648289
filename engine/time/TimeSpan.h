/*
 * Holds one signed tick count from which everything else is computed: constructors and factories
 * scale units into ticks, part getters divide and take a remainder, and totals divide as double.
 * Spans built from different parts are equal when their ticks match, as 90 minutes and 1 hour 30
 * minutes are. Sums and products must fit in int64_t.
 */
#pragma once
// A length of time in 100-nanosecond ticks, the unit the save record stores times in.

#include <compare>
#include <cstdint>
#include <string>

namespace engine {

class TimeSpan {
public:
    // Ticks per unit.
    static constexpr int64_t TicksPerMillisecond = 10'000;
    // Each unit builds on the smaller one, so a day comes to 864,000,000,000 ticks, which needs 64
    // bits.
    static constexpr int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    // Multiplying by an int64_t constant makes each product 64-bit. Parts may be negative or
    // exceed their usual range: (0, 90, 0) is 1 hour 30 minutes.
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : ticks_(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
    // A fourth argument changes what the first means: (1, 2, 3) starts with 1 hour, but (1, 2, 3,
    // 4) starts with 1 day.
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : ticks_(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
                 seconds * TicksPerSecond + milliseconds * TicksPerMillisecond) {}

    // Lengths from fractional units, rounded to the nearest tick.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    static constexpr TimeSpan Zero() { return TimeSpan(); }

    // The parts of the length, each truncated toward zero and signed like the whole.
    constexpr int64_t Ticks() const { return ticks_; }
    constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    // The division drops smaller units and the remainder drops whole days: 25 hours gives Hours()
    // 1 and Days() 1, and -90 minutes gives Hours() -1 and Minutes() -30.
    constexpr int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    constexpr int Milliseconds() const {
        return static_cast<int>(ticks_ / TicksPerMillisecond % 1000);
    }

    // The whole length in one unit.
    constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    // Unlike Seconds(), this keeps the fraction and doesn't wrap at 60: 90.5 seconds gives 90.5
    // here and 30 there.
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const {
        return static_cast<double>(ticks_) / TicksPerMillisecond;
    }

    // Arithmetic and order.
    constexpr TimeSpan Duration() const { return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_); }
    // Negation, here and in Duration, needs ticks above the lowest int64_t, which has no positive
    // counterpart.
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr TimeSpan& operator+=(TimeSpan o) {
        ticks_ += o.ticks_;
        return *this;
    }
    constexpr TimeSpan& operator-=(TimeSpan o) {
        ticks_ -= o.ticks_;
        return *this;
    }
    // The defaulted comparison also supplies ==, and it orders by signed ticks, so -2 hours sorts
    // below 1 hour.
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "[-][d.]hh:mm:ss[.fffffff]".
    std::string ToString() const;

private:
    int64_t ticks_ = 0;
};

} // namespace engine
