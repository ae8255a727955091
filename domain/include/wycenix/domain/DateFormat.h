#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace wycenix {

// The time a date text stands for, in milliseconds since 1970-01-01 UTC, read as JavaScript's
// Date reads it: ISO 8601 forms ("2025-03-05", "2025-03", "2025", "2025-03-05T14:07",
// "2025-03-05T14:07:09.123Z", "...+02:00") where a date alone is UTC midnight and a date with a
// time but no offset is local time; also "2025/3/5" and "2025-3-5", optionally with a time, in
// local time. Anything else, and impossible dates such as 2025-02-30, give nullopt.
std::optional<std::int64_t> parseDateText(std::string_view text);

// dd.mm.yyyy of a date text in the workstation's time zone; "—" for nothing, an empty text or a
// text that is no date. A date without a time ("2025-03-05", as the date editor stores it) shows
// as the day it names in every time zone.
std::string formatDate(std::optional<std::string_view> text);

// The calendar fields of a moment (milliseconds since 1970-01-01 UTC) in the workstation's time
// zone.
std::tm localTimeOf(std::int64_t ms);

// 28 to 31 days of a month (1 to 12) of the proleptic Gregorian calendar.
int daysInMonth(std::int64_t year, int month);

} // namespace wycenix
