/*
 * Checks how stored date texts are parsed to milliseconds and shown as day.month.year. Text that
 * is no valid date gives an empty parse result, or a dash when shown. The local zone decides both
 * the day shown and the meaning of times without an offset, so tests that depend on it set the
 * zone first.
 */
#include "wycenix/domain/DateFormat.h"

#include "ScopedTimeZone.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace wycenix;

namespace {

const std::string noDate = "\u2014";

} // namespace

TEST(FormatDate, NothingEmptyOrNoDateShowsDash)
{
    EXPECT_EQ(formatDate(std::optional<std::string>()), noDate);
    // Besides plain nonsense, these are near misses: a month 13, days absent from the calendar, an
    // hour or offset of 25, and stray characters before or after a good date.
    for (const char* text : {"", "abc", "2025-13-01", "2025-02-30", "2025-02-29T10:00:00Z", "05.03.2025",
                             "2025-03-05T25:00", "2025-03-05T10:00:00+25:00", "2025-03-05x", " 2025-03-05"})
        EXPECT_EQ(formatDate(text), noDate) << text;
}

TEST(FormatDate, DayMonthYearInLocalTimeZone)
{
    const ScopedTimeZone warsaw("Europe/Warsaw");
    // Hour 24 is midnight at the end of the day, so it shows the next date. A missing month or day
    // counts as the first. 23:30 at +02:00 is 22:30 in Warsaw, still the same day.
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"2025-03-05T14:07:09.123Z", "05.03.2025"},
        {"2024-12-31T23:30:00.000Z", "01.01.2025"}, // late on 31 December UTC is New Year in Warsaw
        {"2024-06-30T22:00:00.000Z", "01.07.2024"}, // summer time: UTC+2
        {"2024-06-30T21:59:59.999Z", "30.06.2024"},
        {"2024-12-31T23:30:00+02:00", "31.12.2024"},
        {"2024-02-29", "29.02.2024"},
        {"2025-03-05T23:59", "05.03.2025"}, // no offset: local time
        {"2025-03-05T24:00:00", "06.03.2025"},
        {"2025-03", "01.03.2025"},
        {"2025", "01.01.2025"},
        {"2025/3/5", "05.03.2025"},
        {"2025-3-5 10:00", "05.03.2025"},
        {"+002025-03-05T00:00:00Z", "05.03.2025"},
        {"2025-03-05T10:00:00.1234567Z", "05.03.2025"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDate(c.text), c.shown) << c.text;
}

TEST(FormatDate, DateWithoutTimeIsTheDayItNamesWestOfUtc)
{
    const ScopedTimeZone newYork("America/New_York");
    // Midnight UTC is still the evening of 4 March in New York, so converting a bare date to local
    // time would show the wrong day.
    EXPECT_EQ(formatDate("2025-03-05"), "05.03.2025");
    // With a time and a zone given, the conversion does apply: 02:00 UTC is 21:00 the evening
    // before.
    EXPECT_EQ(formatDate("2025-01-01T02:00:00.000Z"), "31.12.2024");
}

TEST(ParseDateText, MillisecondsAsJavaScriptDateReadsThem)
{
    const ScopedTimeZone warsaw("Europe/Warsaw");
    EXPECT_EQ(parseDateText("1970-01-01T00:00:00.000Z"), 0);
    EXPECT_EQ(parseDateText("2024-12-31T23:59:59.999Z"), 1735689599999);
    EXPECT_EQ(parseDateText("2025-01-01T01:00:00+01:00"), 1735689600000);
    EXPECT_EQ(parseDateText("2025-01-01"), 1735689600000);       // a date alone is UTC midnight
    EXPECT_EQ(parseDateText("2025-01-01T01:00"), 1735689600000); // with a time it is local
    EXPECT_EQ(parseDateText("2024-07-01T02:00"), 1719792000000); // local in summer time
    EXPECT_EQ(parseDateText("2025-02-30"), std::nullopt);
    // This lies past the largest date that a JavaScript Date can hold, which falls in the year
    // 275760.
    EXPECT_EQ(parseDateText("+275761-01-01"), std::nullopt);
}
