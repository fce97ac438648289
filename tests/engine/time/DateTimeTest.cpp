/*
 * Pins down the calendar, arithmetic, text and time zone behaviour of DateTime and TimeSpan. Both
 * count ticks of 100 nanoseconds, 10,000 to a millisecond, and DateTime adds a kind (unspecified,
 * UTC or local) that comparison ignores but text output and zone conversion use. Most tests run
 * tables of known values in both directions, from parts to ticks and back or from text to value
 * and back. Tests that depend on the local zone hold a ZoneGuard for their whole body, because the
 * zone is process-wide state.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/time/DateTime.h"
#include "engine/time/ManualClock.h"

using namespace engine;

namespace engine {
// GoogleTest finds this through argument-dependent lookup, so it has to live in the namespace of
// DateTime. The "o" format prints seven fraction digits, which makes a difference of a single tick
// visible in a failure message.
void PrintTo(const DateTime& value, std::ostream* os) {
    *os << value.ToString("o");
}
} // namespace engine

namespace {

// Puts the process in a time zone for one test and restores the previous one afterwards.
class ZoneGuard {
public:
    // Sets TZ and has the C library reload its zone rules. The old value is copied into a string
    // first, because setenv may invalidate the pointer that getenv returned.
    explicit ZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            previous_ = old;
        }
        // An unknown zone name does not make tzset report an error, so the file is checked here to
        // give a clear message. The expectation is not fatal, and the test body still runs.
        EXPECT_TRUE(std::filesystem::exists(std::string("/usr/share/zoneinfo/") + zone))
            << "the zone data (tzdata) is needed for " << zone;
        setenv("TZ", zone, 1);
        tzset();
    }
    // An originally unset TZ is removed again and not set to an empty string, since the two can
    // mean different zones. The closing tzset makes the restored value take effect for later
    // tests.
    ~ZoneGuard() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // A copy would restore the old zone when it was destroyed, while the first guard was still in
    // use.
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;

private:
    std::optional<std::string> previous_;
};

} // namespace

TEST(DateTimeTest, KnownDatesHaveKnownTicksAndParts) {
    struct Case {
        int y, mo, d, h, mi, s, ms;
        // Ticks count from 0001-01-01 00:00, which is tick 0.
        int64_t ticks;
        DayOfWeek weekday;
        int dayOfYear;
    };
    // The rows can be checked by hand: the 1,600 years before 1601 hold 584,388 days of
    // 864,000,000,000 ticks, which gives 504,911,232,000,000,000. The last row ends 9,999 ticks
    // short of MaxTicks because its millisecond covers 10,000 ticks. Day 60 of 2024 is 31 + 29.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 0, DayOfWeek::Monday, 1},
        {1601, 1, 1, 0, 0, 0, 0, 504911232000000000, DayOfWeek::Monday, 1},
        {1970, 1, 1, 0, 0, 0, 0, 621355968000000000, DayOfWeek::Thursday, 1},
        {2000, 1, 1, 0, 0, 0, 0, 630822816000000000, DayOfWeek::Saturday, 1},
        {2024, 2, 29, 12, 34, 56, 789, 638448068967890000, DayOfWeek::Thursday, 60},
        {2024, 12, 31, 0, 0, 0, 0, 638712000000000000, DayOfWeek::Tuesday, 366},
        {9999, 12, 31, 23, 59, 59, 999, DateTime::MaxTicks - 9999, DayOfWeek::Friday, 365},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks);
        DateTime dt(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
        EXPECT_EQ(dt.Ticks(), c.ticks);
        DateTime back(c.ticks);
        EXPECT_EQ(back.Year(), c.y);
        EXPECT_EQ(back.Month(), c.mo);
        EXPECT_EQ(back.Day(), c.d);
        EXPECT_EQ(back.Hour(), c.h);
        EXPECT_EQ(back.Minute(), c.mi);
        EXPECT_EQ(back.Second(), c.s);
        EXPECT_EQ(back.Millisecond(), c.ms);
        EXPECT_EQ(back.DayOfWeek(), c.weekday);
        EXPECT_EQ(back.DayOfYear(), c.dayOfYear);
        // Date() drops the time of day, so it must equal a value built from the year, month and
        // day alone.
        EXPECT_EQ(back.Date(), DateTime(c.y, c.mo, c.d));
    }
    EXPECT_EQ(static_cast<int>(DayOfWeek::Sunday), 0);
}

TEST(DateTimeTest, CalendarRules) {
    struct Case {
        int year, month, days;
    };
    // 1900 is divisible by 100 but not by 400 and so has no leap day, while 2000 is divisible by
    // 400 and has one.
    const Case cases[] = {{2024, 2, 29}, {2023, 2, 28}, {1900, 2, 28},
                          {2000, 2, 29}, {2023, 4, 30}, {2023, 12, 31}};
    for (const auto& c : cases) {
        EXPECT_EQ(DateTime::DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
        // The leap year expectation is derived from the row itself, so a leap year may be listed
        // here only with its February.
        EXPECT_EQ(DateTime::IsLeapYear(c.year), c.month == 2 && c.days == 29) << c.year;
    }
    // Impossible parts and results outside the range from tick 0 to MaxTicks throw; they are
    // neither wrapped nor clamped. Hour 24 counts as impossible too.
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), std::out_of_range);
    EXPECT_THROW(DateTime(-1), std::out_of_range);
}

TEST(DateTimeTest, MonthArithmeticClampsToTheMonthsLastDay) {
    struct Case {
        DateTime from;
        int months;
        DateTime to;
    };
    // The month is moved first and the day is then cut to what that month has: January 31 plus one
    // month becomes February 29 in 2024 but February 28 in 2023. Thirteen months back from January
    // 2024 crosses two year ends and lands in December 2022. The time of day is kept.
    const Case cases[] = {
        {DateTime(2024, 1, 31, 10, 0, 0), 1, DateTime(2024, 2, 29, 10, 0, 0)},
        {DateTime(2023, 1, 31), 1, DateTime(2023, 2, 28)},
        {DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)},
        {DateTime(2024, 12, 15), 1, DateTime(2025, 1, 15)},
        {DateTime(2024, 1, 15), -13, DateTime(2022, 12, 15)},
        {DateTime(2024, 2, 29), 12, DateTime(2025, 2, 28)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.from.AddMonths(c.months), c.to) << c.from.ToString("o") << " " << c.months;
    }
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(4), DateTime(2028, 2, 29));
    EXPECT_THROW(DateTime(9999, 12, 1).AddMonths(1), std::out_of_range);
}

TEST(DateTimeTest, AddingAndSubtractingTime) {
    // The start is local while the expected values are of unspecified kind; they compare equal
    // because only the ticks count.
    DateTime start(2024, 12, 31, 23, 30, 0, DateTimeKind::Local);
    EXPECT_EQ(start.AddMinutes(45), DateTime(2025, 1, 1, 0, 15, 0));
    // One day leads to January 1 at 23:30, and the remaining 12 hours to January 2 at 11:30.
    EXPECT_EQ(start.AddDays(1.5), DateTime(2025, 1, 2, 11, 30, 0));
    EXPECT_EQ(start.AddHours(-25), DateTime(2024, 12, 30, 22, 30, 0));
    EXPECT_EQ(start.AddSeconds(0.25).Millisecond(), 250);
    // One millisecond is 10,000 ticks, so the two steps cancel exactly.
    EXPECT_EQ(start.AddMilliseconds(1).AddTicks(-10'000), start);
    EXPECT_EQ(start.AddDays(1).Kind(), DateTimeKind::Local) << "arithmetic keeps the kind";
    EXPECT_EQ((start + TimeSpan(1, 0, 0)) - start, TimeSpan::FromHours(1));
    EXPECT_EQ(start - TimeSpan(0, 30, 0), DateTime(2024, 12, 31, 23, 0, 0));
    EXPECT_EQ(start.TimeOfDay(), TimeSpan(23, 30, 0));
    EXPECT_LT(start, start.AddTicks(1));
    EXPECT_EQ(DateTime::SpecifyKind(start, DateTimeKind::Utc), start) << "order ignores kinds";
}

TEST(TimeSpanTest, PartsTotalsAndText) {
    struct Case {
        TimeSpan span;
        int days, hours, minutes, seconds, millis;
        double totalHours;
        const char* text;
    };
    // Three arguments mean hours, minutes and seconds, and 30 hours carry over into 1 day and 6
    // hours; with four arguments the days come first. In a negative span each non-zero part has
    // the sign, -1 hour and -30 minutes, but the text shows it once. The half millisecond in
    // 1500.5 stays out of Milliseconds() and appears in the text as 5,000 ticks.
    const Case cases[] = {
        {TimeSpan(30, 4, 5), 1, 6, 4, 5, 0, 30 + 4 / 60.0 + 5 / 3600.0, "1.06:04:05"},
        {TimeSpan::FromMinutes(-90), 0, -1, -30, 0, 0, -1.5, "-01:30:00"},
        {TimeSpan::FromMilliseconds(1500.5), 0, 0, 0, 1, 500, 1500.5 / 3.6e6, "00:00:01.5005000"},
        {TimeSpan(2, 0, 0, 0), 2, 0, 0, 0, 0, 48, "2.00:00:00"},
        {TimeSpan::Zero(), 0, 0, 0, 0, 0, 0, "00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.span.Days(), c.days);
        EXPECT_EQ(c.span.Hours(), c.hours);
        EXPECT_EQ(c.span.Minutes(), c.minutes);
        EXPECT_EQ(c.span.Seconds(), c.seconds);
        EXPECT_EQ(c.span.Milliseconds(), c.millis);
        EXPECT_DOUBLE_EQ(c.span.TotalHours(), c.totalHours);
        EXPECT_EQ(c.span.ToString(), c.text);
    }
    EXPECT_EQ(TimeSpan::FromDays(1), TimeSpan(24, 0, 0));
    // The double nearest to 0.29 lies slightly below it, so cutting off the fraction could lose a
    // tick.
    EXPECT_EQ(TimeSpan::FromSeconds(0.29).Ticks(), 2'900'000) << "rounded, not truncated";
    EXPECT_EQ(-TimeSpan::FromSeconds(3), TimeSpan::FromSeconds(-3));
    EXPECT_EQ(TimeSpan::FromSeconds(-3).Duration(), TimeSpan::FromSeconds(3));
    EXPECT_GT(TimeSpan::FromSeconds(1), TimeSpan::FromMilliseconds(999));
    EXPECT_DOUBLE_EQ(TimeSpan::FromHours(36).TotalDays(), 1.5);
}

TEST(DateTimeTest, FormatsTheGameUses) {
    DateTime dt(2024, 3, 5, 14, 7, 9, 45);
    struct Case {
        const char* format;
        const char* text;
    };
    // Repeating a letter pads or lengthens its part: d gives 5, dd 05, ddd Tue and dddd Tuesday. F
    // drops trailing zeros, so .0450000 shrinks to .045. Quotes and the backslash mark literal
    // text; without the backslash the last y would be read as a year.
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2024-03-05 14:07:09"},
        {"yyyyMMdd", "20240305"},
        {"HH:mm:ss", "14:07:09"},
        {"MM/dd", "03/05"},
        {"yyyy.MM.dd", "2024.03.05"},
        {"yyyy/MM/dd HH:mm:ss", "2024/03/05 14:07:09"},
        {"yyyy-MM-dd", "2024-03-05"},
        {"o", "2024-03-05T14:07:09.0450000"},
        {"s", "2024-03-05T14:07:09"},
        {"ddd, MMM d yy h:mm tt", "Tue, Mar 5 24 2:07 PM"},
        {"dddd MMMM", "Tuesday March"},
        {"yyyy-MM-ddTHH:mm:ss.FFFFFFF", "2024-03-05T14:07:09.045"},
        {"'Day' d \\y", "Day 5 y"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dt.ToString(c.format), c.text) << c.format;
    }
    EXPECT_EQ(DateTime(2024, 3, 5).ToString("yyyy-MM-ddTHH:mm:ss.FFFFFFF"), "2024-03-05T00:00:00")
        << "an empty fraction drops its dot";
    // The kind decides the suffix of "o": Z for UTC, none for unspecified, and the offset for
    // local time.
    EXPECT_EQ(DateTime(2024, 3, 5, 0, 0, 0, DateTimeKind::Utc).ToString("o"),
              "2024-03-05T00:00:00.0000000Z");
    EXPECT_EQ(DateTime(2024, 3, 5, 0, 0, 0).ToString(), "03/05/2024 00:00:00");
    // The 12-hour clock shows hour 0 as 12.
    EXPECT_EQ(DateTime(2024, 3, 5, 0, 0, 0).ToString("h tt"), "12 AM");
}

TEST(DateTimeTest, ParsesExactPatternsAndRejectsBadText) {
    // Parsing returns an optional, and an empty one does not equal a date, so a failed parse fails
    // these comparisons as well.
    EXPECT_EQ(DateTime::ParseExact("2024/05/01 00:00:00", "yyyy/MM/dd HH:mm:ss"),
              DateTime(2024, 5, 1));
    EXPECT_EQ(DateTime::ParseExact("20240501", "yyyyMMdd"), DateTime(2024, 5, 1));
    EXPECT_EQ(DateTime::ParseExact("1/2/2024 3:04 PM", "M/d/yyyy h:mm tt"),
              DateTime(2024, 1, 2, 15, 4, 0));
    EXPECT_EQ(DateTime::ParseExact("99-12-31", "yy-MM-dd"), DateTime(1999, 12, 31));
    // Each text breaks the pattern in its own way: a day February lacks, one digit where MM wants
    // two, trailing text, nothing at all, a missing time, wrong separators, and hour 24.
    for (const char* bad : {"2024/02/30 00:00:00", "2024/5/01 00:00:00", "2024/05/01 00:00:00x", "",
                            "2024/05/01", "2024-05-01 00:00:00", "2024/05/01 24:00:00"}) {
        EXPECT_FALSE(DateTime::ParseExact(bad, "yyyy/MM/dd HH:mm:ss")) << bad;
    }
    // Without a pattern the limits are still strict: a year alone, a dangling T, an hour without
    // minutes and an offset of 25 hours are refused.
    for (const char* bad : {"", "2024", "2024-13-01", "2024-05-01T", "2024-05-01T10", "garbage",
                            "2024-05-01T10:00:00+25:00", "2024-05-01 10:00:00 extra"}) {
        EXPECT_FALSE(DateTime::Parse(bad)) << bad;
    }
}

TEST(DateTimeTest, RoundTripTextKeepsTicksAndKind) {
    ZoneGuard zone("Asia/Seoul");
    // The last digits, 0123, lie below a millisecond, so text with fewer than seven fraction
    // digits would fail to bring the ticks back.
    const DateTime values[] = {
        DateTime(638448068967890123),
        DateTime(638448068967890123, DateTimeKind::Utc),
        DateTime(638448068967890123, DateTimeKind::Local),
        DateTime(),
    };
    for (const auto& v : values) {
        auto text = v.ToString("o");
        auto back = DateTime::Parse(text);
        ASSERT_TRUE(back) << text;
        // Ticks and kind are compared separately because equality of two dates would hide a wrong
        // kind.
        EXPECT_EQ(back->Ticks(), v.Ticks()) << text;
        EXPECT_EQ(back->Kind(), v.Kind()) << text;
    }
    EXPECT_EQ(DateTime(2024, 5, 1, 9, 30, 0, DateTimeKind::Local).ToString("o"),
              "2024-05-01T09:30:00.0000000+09:00");
    // 09:30 at +02:00 is 07:30 UTC, which is 16:30 in Seoul at +09:00.
    auto fromOffset = DateTime::Parse("2024-05-01T09:30:00.5+02:00");
    ASSERT_TRUE(fromOffset);
    EXPECT_EQ(fromOffset->Kind(), DateTimeKind::Local) << "an offset reads as local time";
    EXPECT_EQ(fromOffset->ToString("yyyy-MM-dd HH:mm:ss.fff"), "2024-05-01 16:30:00.500");
    EXPECT_EQ(DateTime::Parse("2024-05-01"), DateTime(2024, 5, 1));
    EXPECT_EQ(DateTime::Parse("2024-05-01 08:00:00")->Kind(), DateTimeKind::Unspecified);
}

TEST(DateTimeTest, ZoneConversionsAcrossDaylightSavingChanges) {
    ZoneGuard zone("Europe/Berlin");
    // Spring: 02:00 local jumps to 03:00, the offset goes from +1 to +2.
    DateTime before(2024, 3, 31, 1, 30, 0, DateTimeKind::Local);
    DateTime after(2024, 3, 31, 3, 30, 0, DateTimeKind::Local);
    // The offsets differ on the two sides of the jump: 01:30 minus one hour is 00:30 UTC, and
    // 03:30 minus two hours is 01:30 UTC.
    EXPECT_EQ(before.ToUniversalTime(), DateTime(2024, 3, 31, 0, 30, 0));
    EXPECT_EQ(after.ToUniversalTime(), DateTime(2024, 3, 31, 1, 30, 0));
    EXPECT_EQ(after.ToUniversalTime() - before.ToUniversalTime(), TimeSpan(1, 0, 0))
        << "two hours on the wall clock, one hour of real time";
    EXPECT_EQ(before.LocalOffset(), TimeSpan(1, 0, 0));
    EXPECT_EQ(after.LocalOffset(), TimeSpan(2, 0, 0));
    EXPECT_EQ(DateTime(2024, 3, 31, 1, 0, 0, DateTimeKind::Utc).ToLocalTime(),
              DateTime(2024, 3, 31, 3, 0, 0));
    EXPECT_EQ(after.ToString("o"), "2024-03-31T03:30:00.0000000+02:00");

    // Autumn: 03:00 local falls back to 02:00, so two instants show the same wall time.
    DateTime first = DateTime(2024, 10, 27, 0, 30, 0, DateTimeKind::Utc).ToLocalTime();
    // The first instant is 00:30 UTC plus two hours and the second 01:30 UTC plus one hour, so
    // both read 02:30.
    DateTime second = DateTime(2024, 10, 27, 1, 30, 0, DateTimeKind::Utc).ToLocalTime();
    EXPECT_EQ(first, DateTime(2024, 10, 27, 2, 30, 0));
    EXPECT_EQ(second, DateTime(2024, 10, 27, 2, 30, 0));
    EXPECT_EQ(second.Kind(), DateTimeKind::Local);

    // A device clock running through the spring change jumps an hour on the wall.
    ManualClock clock(DateTime(2024, 3, 31, 1, 59, 0, DateTimeKind::Local));
    // Adding 120 seconds to the wall time would give 02:01, which does not exist that day. The
    // clock has to pass through UTC, from 00:59 to 01:01, and that reads 03:01.
    clock.AdvanceSeconds(120);
    EXPECT_EQ(clock.Now(), DateTime(2024, 3, 31, 3, 1, 0));

    // Unix time and the round trip through it.
    EXPECT_EQ(DateTime(2024, 3, 31, 1, 0, 0, DateTimeKind::Utc).ToUnixSeconds(), 1711846800);
    EXPECT_EQ(DateTime(2024, 3, 31, 3, 0, 0, DateTimeKind::Local).ToUnixSeconds(), 1711846800);
    EXPECT_EQ(DateTime::FromUnixSeconds(1711846800), DateTime(2024, 3, 31, 1, 0, 0));
    EXPECT_EQ(DateTime::FromUnixSeconds(1711846800).Kind(), DateTimeKind::Utc);
    // Times before 1970 are negative: one millisecond earlier is 10,000 ticks below the epoch.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).Ticks(), DateTime::UnixEpochTicks - 10'000);
    // A single tick before the epoch already belongs to second -1, so the division must round down
    // and not towards zero.
    EXPECT_EQ(DateTime(DateTime::UnixEpochTicks - 1, DateTimeKind::Utc).ToUnixSeconds(), -1);
}
