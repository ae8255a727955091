#pragma once

#include <string>
#include <string_view>

namespace wycenix {

// The no-break space (U+00A0) that separates groups of three digits in every displayed number.
inline constexpr std::string_view kNoBreakSpace = "\u00A0";

// The run of digits with a no-break space before every group of three counted from its end:
// "1234567" → "1 234 567"; "123" stays. Four-digit numbers are grouped too, unlike the
// locale's own rule.
std::string groupDigits(std::string_view digits);

// A number in the Polish style: decimal comma, at most `maxDecimals` fraction digits (trailing
// zeros dropped, halves rounded away from zero), integer part grouped by `groupDigits`.
// Non-finite values show as 0.
std::string formatNumber(double value, int maxDecimals = 2);

} // namespace wycenix
