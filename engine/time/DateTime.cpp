/*
 * Implements calendar time as one count of ticks since 0001-01-01 00:00 plus a kind that says
 * whether it is UTC, local or unspecified. Dates are turned into day numbers and back by
 * DaysFromCivil() and ToCivil(), and the other calendar fields build on those two. Zone conversion
 * goes through the C library's time_t, which carries whole seconds, so the ticks below a second
 * are carried around it. ToString() and ParseExact() walk the same format letters, and both
 * parsers report bad text as an empty optional where the constructors throw.
 */
#include "engine/time/DateTime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {
namespace {

// Days from 0001-01-01 to 1970-01-01: 1969 years of 365 days plus 477 leap days.
constexpr int64_t kDaysTo1970 = 719'162;
constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
// Sunday comes first because DayOfWeek() numbers it 0 and its result is used as the index here.
constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

// Lets a tick count be checked inside an initializer list. The parsers rely on the exception type,
// as they catch std::out_of_range.
int64_t CheckedTicks(int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::MaxTicks) {
        throw std::out_of_range(fmt::format("ticks {} are outside the calendar", ticks));
    }
    return ticks;
}

// Used by the zone conversions, where an offset can push a time near either end of the calendar
// outside it; the result then stops at the end instead of throwing.
int64_t ClampTicks(int64_t ticks) {
    return std::clamp<int64_t>(ticks, 0, DateTime::MaxTicks);
}

// Division rounding down, where plain C++ division rounds toward zero. FloorDiv(-1, 12) is -1, not
// 0, which keeps times before 1970 and months counted backwards in the right unit.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

int64_t UnitsToTicks(double value, int64_t ticksPerUnit) {
    double ticks = std::round(value * static_cast<double>(ticksPerUnit));
    // The negated test also refuses NaN, and it has to come before the cast, which is undefined
    // for a double that does not fit.
    if (!(std::fabs(ticks) <= static_cast<double>(DateTime::MaxTicks))) {
        throw std::out_of_range("the added time is outside the calendar");
    }
    return static_cast<int64_t>(ticks);
}

// The sign is written apart from the size, so an offset of minus five and a half hours gives "-5",
// "-05" or "-05:30" for widths 1, 2 and 3. The two shorter forms drop the minutes.
std::string OffsetText(TimeSpan offset, int width) {
    char sign = offset < TimeSpan() ? '-' : '+';
    TimeSpan d = offset.Duration();
    int hours = d.Days() * 24 + d.Hours();
    if (width == 1) {
        return fmt::format("{}{}", sign, hours);
    }
    if (width == 2) {
        return fmt::format("{}{:02}", sign, hours);
    }
    return fmt::format("{}{:02}:{:02}", sign, hours, d.Minutes());
}

// Reads exactly `min`..`max` digits at `pos`.
std::optional<int> ReadNumber(std::string_view text, size_t& pos, size_t min, size_t max) {
    size_t start = pos;
    int value = 0;
    while (pos < text.size() && pos - start < max && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    // With a `min` of 0 an empty run is accepted and reads as 0, which is how the format letter
    // 'F' takes a missing fraction.
    if (pos - start < min) {
        return std::nullopt;
    }
    return value;
}

// "Z", or an offset "+hh:mm", "+hhmm" or "+hh".
std::optional<TimeSpan> ReadOffset(std::string_view text, size_t& pos) {
    if (pos < text.size() && (text[pos] == 'Z' || text[pos] == 'z')) {
        ++pos;
        return TimeSpan();
    }
    if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-')) {
        return std::nullopt;
    }
    int sign = text[pos++] == '-' ? -1 : 1;
    auto hours = ReadNumber(text, pos, 2, 2);
    if (!hours) {
        return std::nullopt;
    }
    int minutes = 0;
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
    }
    if (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        auto m = ReadNumber(text, pos, 2, 2);
        if (!m) {
            return std::nullopt;
        }
        minutes = *m;
    }
    if (*hours > 14 || minutes > 59) {
        return std::nullopt;
    }
    // The sign covers hours and minutes together, so "-05:30" is minus 330 minutes and not minus
    // 270.
    return TimeSpan(sign * (*hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute));
}

// A time read with a zone: "Z" makes it UTC, an offset makes it the same instant in local time.
DateTime WithZone(DateTime read, std::optional<TimeSpan> offset, bool utc) {
    // Without a zone in the text the value keeps the kind it was read with.
    if (!offset) {
        return read;
    }
    // An offset is local time minus UTC, so it is subtracted: 12:00+02:00 is 10:00 UTC. Near the
    // calendar's ends this can throw, so the parsers call it inside their try blocks.
    DateTime instant(CheckedTicks(read.Ticks() - offset->Ticks()), DateTimeKind::Utc);
    return utc ? instant : instant.ToLocalTime();
}

// A single letter from this list stands for a whole pattern; anything longer is taken as it is. To
// use such a letter as a field of its own, write it with a percent sign: "d" is a full date, "%d"
// only the day.
std::string_view Expand(std::string_view format) {
    if (format.size() != 1) {
        return format;
    }
    switch (format[0]) {
    case 'o':
    case 'O':
        return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 's':
        return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 'u':
        // The Z is quoted text here, not a zone field: writing does not convert the value to UTC,
        // and reading leaves the kind the caller passed.
        return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'd':
        return "MM/dd/yyyy";
    case 't':
        return "HH:mm";
    case 'T':
        return "HH:mm:ss";
    default:
        return format;
    }
}

size_t RunLength(std::string_view format, size_t pos) {
    size_t n = 1;
    while (pos + n < format.size() && format[pos + n] == format[pos]) {
        ++n;
    }
    return n;
}

} // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(CheckedTicks(ticks)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    // The order matters: DaysInMonth() throws for a month outside 1..12, so the month is tested
    // first and the message names the whole date.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
        throw std::out_of_range(fmt::format("{}-{}-{} {}:{}:{}.{} is not a valid date and time",
                                            year, month, day, hour, minute, second, millisecond));
    }
    ticks_ = DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay +
             hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
             second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

// Changes only the label; the ticks stay, so the clock reading is the same but may now mean
// another instant.
DateTime DateTime::SpecifyKind(DateTime value, DateTimeKind kind) {
    value.kind_ = kind;
    return value;
}

// Centuries are leap years only when divisible by 400: 2000 was one, 1900 was not.
bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        throw std::out_of_range(fmt::format("month {} does not exist", month));
    }
    return month == 2 && IsLeapYear(year) ? 29 : days[static_cast<size_t>(month - 1)];
}

// Days since 0001-01-01 (after H. Hinnant's days_from_civil, shifted from 1970).
int64_t DateTime::DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, which puts the leap day at the very end; January and February
    // belong to the year before.
    int64_t y = year - (month <= 2 ? 1 : 0);
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // Day of the March-based year. The fraction reproduces the month lengths: March starts at 0,
    // April at 155 / 5 = 31, January at 1532 / 5 = 306.
    int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, or 146,097 days. For 1970-01-01 the era is 4 and doe is 135,080, which
    // sum to 719,468; taking that off and adding kDaysTo1970 leaves 719,162.
    return era * 146097 + doe - 719468 + kDaysTo1970;
}

// The inverse of DaysFromCivil(). Tick 0 gives z = 306, hence era 0, year 0 of the era, mp 10 and
// day 1, which is January 1 of year 1.
DateTime::Civil DateTime::ToCivil() const {
    int64_t z = ticks_ / TimeSpan::TicksPerDay - kDaysTo1970 + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    // Takes out the leap days that have passed before dividing by 365; without that, the last days
    // of a long era would spill into the following year.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March, so 0..9 are March to December and 10 and 11 are January and
    // February, for which the next line adds the year back.
    int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

int DateTime::Year() const {
    return ToCivil().year;
}
int DateTime::Month() const {
    return ToCivil().month;
}
int DateTime::Day() const {
    return ToCivil().day;
}

// Sunday is 0, so day number 0 has to give 1.
engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

int DateTime::DayOfYear() const {
    Civil c = ToCivil();
    // January 1 is day 1, so March 1 of a leap year is day 61.
    return static_cast<int>(DaysFromCivil(c.year, c.month, c.day) - DaysFromCivil(c.year, 1, 1)) +
           1;
}

DateTime DateTime::Date() const {
    return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    // Compares with the room left up to MaxTicks rather than adding first, because the sum itself
    // could overflow.
    if ((ticks > 0 && ticks > MaxTicks - ticks_) || (ticks < 0 && -ticks > ticks_)) {
        throw std::out_of_range("the added time is outside the calendar");
    }
    return DateTime(ticks_ + ticks, kind_);
}

DateTime DateTime::AddMilliseconds(double v) const {
    return AddTicks(UnitsToTicks(v, TimeSpan::TicksPerMillisecond));
}
DateTime DateTime::AddSeconds(double v) const {
    return AddTicks(UnitsToTicks(v, TimeSpan::TicksPerSecond));
}
DateTime DateTime::AddMinutes(double v) const {
    return AddTicks(UnitsToTicks(v, TimeSpan::TicksPerMinute));
}
DateTime DateTime::AddHours(double v) const {
    return AddTicks(UnitsToTicks(v, TimeSpan::TicksPerHour));
}
DateTime DateTime::AddDays(double v) const {
    return AddTicks(UnitsToTicks(v, TimeSpan::TicksPerDay));
}

DateTime DateTime::AddMonths(int months) const {
    Civil c = ToCivil();
    // Counts months from year 0 with January as 0, so that crossing a year is plain arithmetic.
    // January 2024 less one month is 24,287, which divides into year 2023 and month 12.
    int64_t total = static_cast<int64_t>(c.year) * 12 + (c.month - 1) + months;
    int64_t year = FloorDiv(total, 12);
    int month = static_cast<int>(total - year * 12) + 1;
    if (year < 1 || year > 9999) {
        throw std::out_of_range("the added months are outside the calendar");
    }
    // The day is cut to the target month's length: January 31 plus one month is February 29 in
    // 2024 and February 28 in 2023. Adding months one at a time can therefore end on another day
    // than adding them at once.
    int day = std::min(c.day, DaysInMonth(static_cast<int>(year), month));
    return DateTime(DaysFromCivil(static_cast<int>(year), month, day) * TimeSpan::TicksPerDay +
                        TimeOfDay().Ticks(),
                    kind_);
}

// A value of unspecified kind is taken as local time here, while ToLocalTime() takes one as UTC,
// so calling one after the other does not simply undo it.
DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) {
        return *this;
    }
    Civil c = ToCivil();
    std::tm tm{};
    tm.tm_year = c.year - 1900;
    tm.tm_mon = c.month - 1;
    tm.tm_mday = c.day;
    tm.tm_hour = Hour();
    tm.tm_min = Minute();
    tm.tm_sec = Second();
    tm.tm_isdst = -1; // let the zone rules decide, as the device would
    std::time_t t = std::mktime(&tm);
    // mktime works in whole seconds, so the ticks below a second are added back from the original
    // value.
    int64_t ticks = UnixEpochTicks + static_cast<int64_t>(t) * TimeSpan::TicksPerSecond +
                    ticks_ % TimeSpan::TicksPerSecond;
    return DateTime(ClampTicks(ticks), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) {
        return *this;
    }
    // Rounded down so that the remainder added below is never negative: half a second before 1970
    // is second -1 plus 5,000,000 ticks.
    std::time_t t =
        static_cast<std::time_t>(FloorDiv(ticks_ - UnixEpochTicks, TimeSpan::TicksPerSecond));
    std::tm tm{};
    localtime_r(&t, &tm);
    // Rebuilt from the wall-clock fields that localtime_r returns, which already include the
    // zone's daylight-saving rule for that instant.
    int64_t ticks =
        DaysFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) * TimeSpan::TicksPerDay +
        tm.tm_hour * TimeSpan::TicksPerHour + tm.tm_min * TimeSpan::TicksPerMinute +
        tm.tm_sec * TimeSpan::TicksPerSecond +
        (ticks_ - UnixEpochTicks - static_cast<int64_t>(t) * TimeSpan::TicksPerSecond);
    return DateTime(ClampTicks(ticks), DateTimeKind::Local);
}

// The zone's offset at this particular moment, so it can differ between summer and winter. For a
// UTC value it is the device zone's offset, not zero.
TimeSpan DateTime::LocalOffset() const {
    if (kind_ == DateTimeKind::Utc) {
        return ToLocalTime() - *this;
    }
    return *this - ToUniversalTime();
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    return FromUnixMilliseconds(seconds * 1000);
}

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
    return DateTime(UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond,
                    DateTimeKind::Utc);
}

// Rounds down, so half a second before 1970 is -1 here and -500 in ToUnixMilliseconds().
int64_t DateTime::ToUnixSeconds() const {
    return FloorDiv(ToUniversalTime().ticks_ - UnixEpochTicks, TimeSpan::TicksPerSecond);
}

int64_t DateTime::ToUnixMilliseconds() const {
    return FloorDiv(ToUniversalTime().ticks_ - UnixEpochTicks, TimeSpan::TicksPerMillisecond);
}

std::string DateTime::ToString() const {
    return ToString("MM/dd/yyyy HH:mm:ss");
}

std::string DateTime::ToString(std::string_view format) const {
    format = Expand(format);
    Civil c = ToCivil();
    std::string out;
    for (size_t pos = 0; pos < format.size();) {
        char ch = format[pos];
        // n starts as the length of the run of equal letters and, at the end of the loop, is how
        // much of the format to skip. A case that changes n for other reasons has to set it right
        // again.
        size_t n = RunLength(format, pos);
        switch (ch) {
        case 'y':
            // For 2005 one letter gives "5", two give "05" and four give "2005"; more letters pad
            // with zeros.
            out += n == 1   ? fmt::format("{}", c.year % 100)
                   : n == 2 ? fmt::format("{:02}", c.year % 100)
                            : fmt::format("{:0{}}", c.year, n);
            break;
        case 'M':
            out += n >= 4   ? kMonthNames[static_cast<size_t>(c.month - 1)]
                   : n == 3 ? std::string(kMonthNames[static_cast<size_t>(c.month - 1)], 3)
                            : fmt::format("{:0{}}", c.month, n);
            break;
        case 'd':
            if (n >= 3) {
                std::string name = kDayNames[static_cast<size_t>(DayOfWeek())];
                out += n == 3 ? name.substr(0, 3) : name;
            } else {
                out += fmt::format("{:0{}}", c.day, n);
            }
            break;
        case 'H':
            // Only the width is capped at 2; n still covers the whole run, so surplus letters are
            // skipped and not written again.
            out += fmt::format("{:0{}}", Hour(), std::min<size_t>(n, 2));
            break;
        case 'h':
            // A 12-hour clock has no hour 0: midnight and noon both show 12.
            out +=
                fmt::format("{:0{}}", Hour() % 12 == 0 ? 12 : Hour() % 12, std::min<size_t>(n, 2));
            break;
        case 'm':
            out += fmt::format("{:0{}}", Minute(), std::min<size_t>(n, 2));
            break;
        case 's':
            out += fmt::format("{:0{}}", Second(), std::min<size_t>(n, 2));
            break;
        case 'f':
        case 'F': {
            n = std::min<size_t>(n, 7);
            // The fraction is cut, not rounded: .1239999 written with three letters is "123".
            // Rounding could carry into seconds already written.
            std::string digits =
                fmt::format("{:07}", ticks_ % TimeSpan::TicksPerSecond).substr(0, n);
            if (ch == 'F') {
                while (!digits.empty() && digits.back() == '0') {
                    digits.pop_back();
                }
                // When no digit is left, the point written before goes as well: "ss.FFF" gives
                // "05.25" for 5.25 s and "05" for 5 s.
                if (digits.empty() && !out.empty() && out.back() == '.') {
                    out.pop_back();
                }
            }
            out += digits;
            // n was cut to 7 for the digits; the full run has to be skipped.
            n = RunLength(format, pos);
            break;
        }
        case 't':
            out += n == 1 ? (Hour() < 12 ? "A" : "P") : (Hour() < 12 ? "AM" : "PM");
            break;
        case 'K':
            // Each K is a field of its own. An unspecified kind writes nothing.
            n = 1;
            if (kind_ == DateTimeKind::Utc) {
                out += 'Z';
            } else if (kind_ == DateTimeKind::Local) {
                out += OffsetText(LocalOffset(), 3);
            }
            break;
        case 'z':
            out += OffsetText(LocalOffset(), static_cast<int>(std::min<size_t>(n, 3)));
            break;
        case '\'':
        case '"': {
            size_t end = format.find(ch, pos + 1);
            // A quote that is never closed runs to the end of the format; n then steps just past
            // the end, which stops the loop.
            end = end == std::string_view::npos ? format.size() : end;
            out.append(format.substr(pos + 1, end - pos - 1));
            n = end - pos + 1;
            break;
        }
        case '\\':
            if (pos + 1 < format.size()) {
                out += format[pos + 1];
            }
            n = 2;
            break;
        case '%':
            // Writes nothing; it is only there to make a one-letter format two characters long, so
            // that Expand() leaves it alone.
            n = 1;
            break;
        default:
            out += ch;
            n = 1;
            break;
        }
        pos += n;
    }
    return out;
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view format,
                                             DateTimeKind kind) {
    format = Expand(format);
    // Fields the format does not mention keep these values, so a time alone is read as a time on
    // 0001-01-01.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;
    // -1 means no AM/PM marker was read, 0 is AM and 1 is PM.
    int pm = -1;
    std::optional<TimeSpan> offset;
    bool utc = false;
    size_t at = 0;
    for (size_t pos = 0; pos < format.size();) {
        char ch = format[pos];
        size_t n = RunLength(format, pos);
        std::optional<int> value;
        switch (ch) {
        case 'y':
            // One letter takes one or two digits; longer runs take exactly as many digits as there
            // are letters.
            value = n <= 2 ? ReadNumber(text, at, n == 1 ? 1 : 2, 2) : ReadNumber(text, at, n, n);
            if (!value) {
                return std::nullopt;
            }
            // Two-digit years read as 1950..2049.
            year = n <= 2 ? (*value < 50 ? 2000 + *value : 1900 + *value) : *value;
            break;
        case 'M':
        case 'd':
        case 'H':
        case 'h':
        case 'm':
        case 's':
            // Month and day names, which ToString() writes for three letters or more, cannot be
            // read back.
            if (n > 2) {
                return std::nullopt;
            }
            value = ReadNumber(text, at, n, 2);
            if (!value) {
                return std::nullopt;
            }
            (ch == 'M'                ? month
             : ch == 'd'              ? day
             : ch == 'H' || ch == 'h' ? hour
             : ch == 'm'              ? minute
                                      : second) = *value;
            break;
        case 'f':
        case 'F': {
            size_t start = at;
            n = std::min<size_t>(n, 7);
            // 'f' demands every digit, while 'F' takes as many as are there, up to n.
            value = ReadNumber(text, at, ch == 'f' ? n : 0, n);
            if (!value) {
                return std::nullopt;
            }
            fraction = *value;
            // Scales what was read to seven digits, the length of a tick count: "25" becomes
            // 2,500,000.
            for (size_t digits = at - start; digits < 7; ++digits) {
                fraction *= 10;
            }
            n = RunLength(format, pos);
            break;
        }
        case 't': {
            std::string_view rest = text.substr(at);
            size_t len = n == 1 ? 1 : 2;
            if (rest.size() < len) {
                return std::nullopt;
            }
            // Clearing this bit turns a lower-case ASCII letter into upper case, so "pm" and "PM"
            // both match.
            char first = static_cast<char>(rest[0] & ~0x20);
            if ((first != 'A' && first != 'P') || (len == 2 && (rest[1] & ~0x20) != 'M')) {
                return std::nullopt;
            }
            pm = first == 'P';
            at += len;
            break;
        }
        case 'K':
        case 'z':
            n = ch == 'K' ? 1 : n;
            // Noted before ReadOffset() steps over the letter, because "Z" and "+00:00" return the
            // same zero offset but end as UTC and local time.
            if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
                utc = true;
            }
            offset = ReadOffset(text, at);
            if (!offset && ch == 'z') {
                return std::nullopt;
            }
            break;
        case '\'':
        case '"': {
            size_t end = format.find(ch, pos + 1);
            end = end == std::string_view::npos ? format.size() : end;
            std::string_view literal = format.substr(pos + 1, end - pos - 1);
            // Text that ends too soon gives a shorter piece, which does not match either.
            if (text.substr(at, literal.size()) != literal) {
                return std::nullopt;
            }
            at += literal.size();
            n = end - pos + 1;
            break;
        }
        case '\\':
        case '%':
            if (ch == '\\') {
                if (pos + 1 >= format.size() || at >= text.size() || text[at] != format[pos + 1]) {
                    return std::nullopt;
                }
                ++at;
                n = 2;
            } else {
                n = 1;
            }
            break;
        default:
            if (at >= text.size() || text[at] != ch) {
                return std::nullopt;
            }
            ++at;
            n = 1;
            break;
        }
        pos += n;
    }
    // Text left over after the format is used up is a mismatch, trailing spaces included.
    if (at != text.size()) {
        return std::nullopt;
    }
    if (pm >= 0) {
        if (hour < 1 || hour > 12) {
            return std::nullopt;
        }
        // The remainder turns 12 into 0 first: 12 AM becomes 0, 12 PM becomes 12 and 3 PM becomes
        // 15.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    try {
        // The constructor does the range checks, so February 30 throws and ends as an empty
        // result. The fraction is added as ticks because the constructor goes no finer than
        // milliseconds. `kind` counts only when the text had no zone.
        DateTime read = DateTime(year, month, day, hour, minute, second, kind).AddTicks(fraction);
        return WithZone(read, offset, utc);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    size_t at = 0;
    auto year = ReadNumber(text, at, 4, 4);
    // The length is tested before the character is read, and the same expression steps over the
    // dash.
    if (!year || at >= text.size() || text[at++] != '-') {
        return std::nullopt;
    }
    auto month = ReadNumber(text, at, 2, 2);
    if (!month || at >= text.size() || text[at++] != '-') {
        return std::nullopt;
    }
    auto day = ReadNumber(text, at, 2, 2);
    if (!day) {
        return std::nullopt;
    }
    int hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;
    // The time is optional, and within it so are the seconds and their fraction; hours and minutes
    // must come together.
    if (at < text.size() && (text[at] == 'T' || text[at] == ' ')) {
        ++at;
        auto h = ReadNumber(text, at, 2, 2);
        if (!h || at >= text.size() || text[at++] != ':') {
            return std::nullopt;
        }
        auto m = ReadNumber(text, at, 2, 2);
        if (!m) {
            return std::nullopt;
        }
        hour = *h;
        minute = *m;
        if (at < text.size() && text[at] == ':') {
            ++at;
            auto s = ReadNumber(text, at, 2, 2);
            if (!s) {
                return std::nullopt;
            }
            second = *s;
            if (at < text.size() && text[at] == '.') {
                ++at;
                size_t start = at;
                auto f = ReadNumber(text, at, 1, 7);
                if (!f) {
                    return std::nullopt;
                }
                fraction = *f;
                for (size_t digits = at - start; digits < 7; ++digits) {
                    fraction *= 10;
                }
                // More than seven digits are below a tick.
                while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                    ++at;
                }
            }
        }
    }
    std::optional<TimeSpan> offset;
    bool utc = at < text.size() && (text[at] == 'Z' || text[at] == 'z');
    // Stands outside the time block, so a zone may follow a bare date as well; whatever is left
    // here has to be one.
    if (at < text.size()) {
        offset = ReadOffset(text, at);
        if (!offset) {
            return std::nullopt;
        }
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    try {
        DateTime read = DateTime(*year, *month, *day, hour, minute, second).AddTicks(fraction);
        return WithZone(read, offset, utc);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

} // namespace engine
