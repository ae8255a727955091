/*
 * Reads dates written as text and prints them as day.month.year. Text goes through the ISO reader
 * first and the looser year-first reader second, and the fields found must pass a calendar check
 * before use. Parsing then turns them into milliseconds since 1970 in UTC, asking the system's
 * time zone when the text names no offset. Formatting shares the same reading step, but needs the
 * conversion just for texts that hold a time.
 */
#include "wycenix/domain/DateFormat.h"

#include <cstdio>
#include <ctime>

namespace wycenix {
namespace {

constexpr std::string_view kNoDate = "\u2014";
constexpr std::int64_t kMsPerDay = 86'400'000;
// JavaScript dates reach 100 000 000 days either side of 1970.
constexpr std::int64_t kMaxMs = 100'000'000 * kMsPerDay;

// The defaults fill in whatever the text leaves out, so "2025" alone means 1 January 2025 at
// midnight.
struct DateFields {
    std::int64_t year = 0;
    int month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    bool hasTime = false;
    std::optional<int> offsetMinutes; // nullopt: local time
};

// Days from 1970-01-01 to a civil date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, int month, int day)
{
    // Years are counted from March, which puts the leap day at the very end; January and February
    // therefore belong to the year before.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // Day number counted from 1 March as 0: 5 March gives 0 + 5 - 1 = 4, and 1 January gives (153
    // * 10 + 2) / 5 = 306.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // A 400-year cycle has 146097 days, and 719468 is the distance from 1 March of year 0 to 1
    // January 1970, which therefore comes out as 0.
    return era * 146097 + dayOfEra - 719468;
}

// A cursor over the text that moves forward only. It keeps a view, so the text must outlive it. A
// failed number() may already have consumed digits, which is why the readers give up after a
// failure instead of trying something else at the same place.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }
    bool take(char c)
    {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    std::optional<char> takeAnyOf(std::string_view set)
    {
        if (pos_ < text_.size() && set.find(text_[pos_]) != std::string_view::npos)
            return text_[pos_++];
        return std::nullopt;
    }
    // Between `minDigits` and `maxDigits` decimal digits.
    std::optional<std::int64_t> number(size_t minDigits, size_t maxDigits)
    {
        // Reading stops at the upper limit even if more digits follow: number(2, 2) on "123"
        // yields 12 and leaves the "3" for the next step, which then rejects it.
        size_t count = 0;
        std::int64_t value = 0;
        while (pos_ < text_.size() && count < maxDigits && text_[pos_] >= '0' && text_[pos_] <= '9') {
            value = value * 10 + (text_[pos_++] - '0');
            ++count;
        }
        if (count < minDigits)
            return std::nullopt;
        return value;
    }
    // A fraction of a second: the first three digits count, any further digits are read and dropped.
    std::optional<int> milliseconds()
    {
        int value = 0;
        size_t count = 0;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            if (count < 3)
                value = value * 10 + (text_[pos_] - '0');
            ++pos_;
            ++count;
        }
        if (count == 0)
            return std::nullopt;
        // Short fractions are padded to three digits, so ".5" means 500 ms and ".05" means 50 ms.
        for (; count < 3; ++count)
            value *= 10;
        return value;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// "HH:mm[:ss[.sss]]" after the date.
bool readTime(Reader& in, DateFields& fields)
{
    const auto hour = in.number(2, 2);
    if (!hour || !in.take(':'))
        return false;
    const auto minute = in.number(2, 2);
    if (!minute)
        return false;
    // Set as soon as hours and minutes are known, since seconds are optional. The fields may be
    // left half filled on a later failure; callers then discard them.
    fields.hasTime = true;
    fields.hour = static_cast<int>(*hour);
    fields.minute = static_cast<int>(*minute);
    if (in.take(':')) {
        const auto second = in.number(2, 2);
        if (!second)
            return false;
        fields.second = static_cast<int>(*second);
        if (in.take('.')) {
            const auto ms = in.milliseconds();
            if (!ms)
                return false;
            fields.millisecond = *ms;
        }
    }
    return true;
}

// "Z" or "±HH:mm" (also "±HHmm").
bool readOffset(Reader& in, DateFields& fields)
{
    if (in.take('Z') || in.take('z')) {
        fields.offsetMinutes = 0;
        return true;
    }
    const auto sign = in.takeAnyOf("+-");
    // No offset at all is accepted, and offsetMinutes stays empty, which marks the time as local.
    if (!sign)
        return true;
    const auto hours = in.number(2, 2);
    in.take(':');
    const auto minutes = in.number(2, 2);
    if (!hours || !minutes || *hours > 23 || *minutes > 59)
        return false;
    // Minutes east of UTC: "+02:00" gives 120 and "-05:30" gives -330.
    const int offset = static_cast<int>(*hours * 60 + *minutes);
    fields.offsetMinutes = *sign == '-' ? -offset : offset;
    return true;
}

std::optional<DateFields> readIso(std::string_view text)
{
    Reader in(text);
    DateFields fields;
    const auto sign = in.takeAnyOf("+-");
    // A signed year must have exactly six digits and an unsigned one four, as in JavaScript's
    // extended years. Minus zero is refused below.
    const auto year = sign ? in.number(6, 6) : in.number(4, 4);
    if (!year || (sign == '-' && *year == 0))
        return std::nullopt;
    fields.year = sign == '-' ? -*year : *year;
    if (in.take('-')) {
        const auto month = in.number(2, 2);
        if (!month)
            return std::nullopt;
        fields.month = static_cast<int>(*month);
        if (in.take('-')) {
            const auto day = in.number(2, 2);
            if (!day)
                return std::nullopt;
            fields.day = static_cast<int>(*day);
        }
    }
    // Month and day are optional even before a time, so "2025-03T10:00" is read as 1 March.
    if (in.takeAnyOf("Tt")) {
        if (!readTime(in, fields) || !readOffset(in, fields))
            return std::nullopt;
    }
    if (!in.atEnd())
        return std::nullopt;
    if (!fields.hasTime)
        fields.offsetMinutes = 0; // a date alone is UTC midnight
    return fields;
}

// "2025/3/5" or "2025-3-5", optionally followed by a space or "T" and a time, in local time.
std::optional<DateFields> readPlainDate(std::string_view text)
{
    Reader in(text);
    DateFields fields;
    const auto year = in.number(4, 4);
    const auto separator = in.takeAnyOf("/-");
    if (!year || !separator)
        return std::nullopt;
    const auto month = in.number(1, 2);
    // The same separator must appear twice: "2025/3/5" passes, "2025/3-5" does not.
    if (!month || !in.take(*separator))
        return std::nullopt;
    const auto day = in.number(1, 2);
    if (!day)
        return std::nullopt;
    fields.year = *year;
    fields.month = static_cast<int>(*month);
    fields.day = static_cast<int>(*day);
    // No offset is read here, so a trailing "Z" is left over and makes the atEnd() check below
    // fail.
    if (in.takeAnyOf(" Tt") && !readTime(in, fields))
        return std::nullopt;
    if (!in.atEnd())
        return std::nullopt;
    return fields;
}

// The month is tested first because daysInMonth uses it as an array index. Hour 24 is allowed
// solely as 24:00:00.000, the end of the day, and a leap second of 60 is refused.
bool isValid(const DateFields& f)
{
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > daysInMonth(f.year, f.month))
        return false;
    if (f.hour == 24)
        return f.minute == 0 && f.second == 0 && f.millisecond == 0;
    return f.hour < 24 && f.minute < 60 && f.second < 60;
}

std::optional<DateFields> readDateFields(std::string_view text)
{
    // The order matters for texts both readers accept: "2025-03-05" is taken as ISO and means UTC
    // midnight, while "2025-3-5" fails there and becomes local midnight.
    auto fields = readIso(text);
    if (!fields)
        fields = readPlainDate(text);
    if (!fields || !isValid(*fields))
        return std::nullopt;
    return fields;
}

// The instant at which the local clock shows `wallClockMs` (the wall-clock fields counted as if
// they were UTC); mktime applies the zone's rules, summer time included.
std::int64_t localWallClockToUtc(std::int64_t wallClockMs)
{
    // A remainder that is never negative, so times before 1970 round down: -1 ms becomes second -1
    // plus 999 ms.
    const std::int64_t millis = ((wallClockMs % 1000) + 1000) % 1000;
    const std::time_t seconds = static_cast<std::time_t>((wallClockMs - millis) / 1000);
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    // A negative value asks mktime to work out for itself whether summer time applies.
    fields.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&fields)) * 1000 + millis;
}

std::optional<std::int64_t> toMs(const DateFields& f)
{
    // Drops years that lie wholly outside the range; the exact limit is tested below, once the
    // offset has been applied. An hour of 24 needs no special care, as the sum simply runs into
    // the next day.
    if (f.year < -271821 || f.year > 275760)
        return std::nullopt;
    const std::int64_t wallClock = daysFromCivil(f.year, f.month, f.day) * kMsPerDay +
                                   ((f.hour * 60LL + f.minute) * 60 + f.second) * 1000 + f.millisecond;
    const std::int64_t ms =
        f.offsetMinutes ? wallClock - *f.offsetMinutes * 60'000LL : localWallClockToUtc(wallClock);
    if (ms < -kMaxMs || ms > kMaxMs)
        return std::nullopt;
    return ms;
}

std::string dayMonthYear(std::int64_t year, int month, int day)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04lld", day, month, static_cast<long long>(year));
    return text;
}

} // namespace

std::optional<std::int64_t> parseDateText(std::string_view text)
{
    const auto fields = readDateFields(text);
    return fields ? toMs(*fields) : std::nullopt;
}

std::string formatDate(std::optional<std::string_view> text)
{
    const auto fields = text ? readDateFields(*text) : std::nullopt;
    if (!fields)
        return std::string(kNoDate);
    // A bare date is printed as written. Going through UTC midnight and local time would show the
    // previous day in zones west of Greenwich.
    if (!fields->hasTime)
        return dayMonthYear(fields->year, fields->month, fields->day);
    const auto ms = toMs(*fields);
    if (!ms)
        return std::string(kNoDate);
    // With a time present the day shown is the local one, so "2025-03-05T23:30Z" prints as
    // 06.03.2025 in a zone one hour ahead of UTC.
    const std::tm local = localTimeOf(*ms);
    return dayMonthYear(local.tm_year + 1900LL, local.tm_mon + 1, local.tm_mday);
}

std::tm localTimeOf(std::int64_t ms)
{
    // The milliseconds are taken off as a non-negative remainder first, so instants before 1970
    // fall into the second that contains them and not the one after.
    const std::time_t seconds = static_cast<std::time_t>((ms - ((ms % 1000) + 1000) % 1000) / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

// The month must be 1 to 12, as it indexes the table unchecked. Century years are leap years when
// divisible by 400: 2000 has 29 days in February, 1900 has 28.
int daysInMonth(std::int64_t year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace wycenix
