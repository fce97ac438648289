#pragma once
// A calendar date and time on 100-nanosecond ticks since 0001-01-01 00:00 (proleptic Gregorian),
// the way the save record stores times. The kind says whether the ticks count local time, UTC or
// an unspecified zone; conversions go through the C library's local time zone (TZ).

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/TimeSpan.h"

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // Construction. Out-of-range ticks or components throw std::out_of_range.
    constexpr DateTime() = default;
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind);

    // Calendar facts.
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    // The parts of this date and time.
    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const {
        return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000);
    }
    engine::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;
    DateTime Date() const; // the same day at midnight
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    // Arithmetic: the kind is kept; a result outside the calendar throws std::out_of_range.
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double milliseconds) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;
    // Same day of a later month or year, clamped to the month's last day (Jan 31 + 1 = Feb 28).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }
    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return AddTicks(-span.Ticks()); }
    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }

    // Order compares the ticks only, whatever the kinds.
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    std::strong_ordering operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

    // Zone conversions. An unspecified time counts as local when going to UTC and as UTC when
    // going to local time; a time already of the target kind is returned as it is.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    // The local zone's offset from UTC at this (local) time.
    TimeSpan LocalOffset() const;

    // Seconds and milliseconds since 1970-01-01 00:00 UTC. From Unix time gives a UTC time; to
    // Unix time converts local and unspecified times from local time first.
    static DateTime FromUnixSeconds(int64_t seconds);
    static DateTime FromUnixMilliseconds(int64_t milliseconds);
    int64_t ToUnixSeconds() const;
    int64_t ToUnixMilliseconds() const;

    // Text. Custom patterns use yyyy yy MM M MMM MMMM dd d ddd dddd HH H hh h mm m ss s f..fffffff
    // F..FFFFFFF tt t K zzz, 'quoted' literals and \ escapes; "o" is the round-trip form
    // (2024-05-01T09:30:00.0000000+09:00), "s" the sortable one. Names are English.
    std::string ToString() const; // "MM/dd/yyyy HH:mm:ss"
    std::string ToString(std::string_view format) const;
    // Reads text in exactly the given custom pattern (numeric fields and literals).
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view format,
                                              DateTimeKind kind = DateTimeKind::Unspecified);
    // Reads ISO 8601 text as "o" and JSON writers produce it: a date, optionally "T" or " " and a
    // time with a fraction, optionally "Z" (a UTC time) or an offset (converted to local time).
    static std::optional<DateTime> Parse(std::string_view text);

private:
    struct Civil {
        int year, month, day;
    };
    Civil ToCivil() const;
    static int64_t DaysFromCivil(int year, int month, int day);

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

} // namespace engine
