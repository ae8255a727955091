/*
 * Formats numbers the Polish way, with ICU doing the rounding and decimals and this code doing the
 * digit grouping. ICU's own grouping is switched off and formatGrouped inserts no-break spaces
 * afterwards, so formatters passed to it should not group by themselves.
 */
#include "wycenix/domain/NumberFormat.h"

#include "IcuNumbers.h"

#include <algorithm>
#include <cmath>

namespace wycenix {

using icu::number::NumberFormatter;
using icu::number::Precision;

// A space goes in wherever the digits left are a multiple of three: "1234567" breaks with 6 and
// then 3 left, giving 1 234 567. Four digits are split too.
std::string groupDigits(std::string_view digits)
{
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 * kNoBreakSpace.size());
    for (size_t i = 0; i < digits.size(); ++i) {
        const size_t remaining = digits.size() - i;
        if (i > 0 && remaining % 3 == 0)
            out += kNoBreakSpace;
        out += digits[i];
    }
    return out;
}

// Half-up rounds ties away from zero, so 0.125 at two decimals becomes 0,13.
icu::number::LocalizedNumberFormatter polishNumberFormatter()
{
    return NumberFormatter::withLocale(icu::Locale("pl", "PL"))
        .grouping(UNUM_GROUPING_OFF)
        .roundingMode(UNUM_ROUND_HALFUP);
}

std::string formatGrouped(const icu::number::LocalizedNumberFormatter& formatter, double value)
{
    // NaN and infinity are printed as 0. This also matters for the search below, which needs at
    // least one digit in the text before it dereferences runStart.
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString formatted =
        formatter.formatDouble(std::isfinite(value) ? value : 0.0, status).toString(status);
    std::string text;
    formatted.toUTF8String(text);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // Only the first run of digits is grouped; in "1234567,89" it ends at the comma, so decimals
    // stay unsplit.
    const auto runStart = std::find_if(text.begin(), text.end(), isDigit);
    const auto runEnd = std::find_if_not(runStart, text.end(), isDigit);
    const std::string grouped = groupDigits(std::string_view(&*runStart, runEnd - runStart));
    return std::string(text.begin(), runStart) + grouped + std::string(runEnd, text.end());
}

std::string formatNumber(double value, int maxDecimals)
{
    const int decimals = std::clamp(maxDecimals, 0, 20);
    return formatGrouped(polishNumberFormatter().precision(Precision::minMaxFraction(0, decimals)), value);
}

} // namespace wycenix
