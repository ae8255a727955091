/*
 * Turns an amount and a currency text into Polish money text. A three-letter code gets an ICU
 * currency formatter, built on first use and kept in a map behind a mutex; other text takes a
 * plain two-decimal format and is appended as it stands. Both paths end in formatGrouped, which
 * puts in the thousands separators.
 */
#include "wycenix/domain/MoneyFormat.h"

#include "IcuNumbers.h"
#include "wycenix/domain/NumberFormat.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unicode/ucurr.h>

namespace wycenix {
namespace {

using icu::number::LocalizedNumberFormatter;
using icu::number::Precision;

// Checks the form only, not whether the currency exists. "zł" is three bytes in UTF-8, so it
// passes the length test and is turned down by the letter test.
bool isCurrencyCode(std::string_view code)
{
    if (code.size() != 3)
        return false;
    for (const char c : code) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

// Reads exactly three bytes of the code, so isCurrencyCode must have accepted it first.
LocalizedNumberFormatter moneyFormatter(std::string_view code)
{
    const icu::UnicodeString isoCode = icu::UnicodeString::fromUTF8(icu::StringPiece(code.data(), 3));
    UErrorCode status = U_ZERO_ERROR;
    const icu::CurrencyUnit unit(isoCode.getBuffer(), status);
    // At most two decimals; currencies with two minor digits (PLN, EUR, USD) always show both.
    const int minorDigits = ucurr_getDefaultFractionDigits(unit.getISOCurrency(), &status);
    // The clamp keeps the minimum from exceeding the maximum of 2: a currency with no minor digits
    // shows 0 to 2 decimals, one with three is held to 2.
    return polishNumberFormatter().unit(unit).precision(
        Precision::minMaxFraction(std::clamp(minorDigits, 0, 2), 2));
}

// Formatters live for the rest of the run; std::map keeps references to them valid while
// other currencies are added.
const LocalizedNumberFormatter& cachedMoneyFormatter(std::string_view code)
{
    static std::mutex mutex;
    static std::map<std::string, LocalizedNumberFormatter, std::less<>> formatters;
    const std::string key = "m:" + std::string(code);
    // Held across both the lookup and the insertion, so two threads cannot change the map at once.
    const std::lock_guard lock(mutex);
    auto it = formatters.find(key);
    if (it == formatters.end())
        it = formatters.emplace(key, moneyFormatter(code)).first;
    return it->second;
}

} // namespace

std::string formatMoney(double amount, std::string_view currency)
{
    if (!isCurrencyCode(currency)) {
        std::string text =
            formatGrouped(polishNumberFormatter().precision(Precision::fixedFraction(2)), amount);
        if (!currency.empty())
            text += std::string(kNoBreakSpace) + std::string(currency);
        return text;
    }
    return formatGrouped(cachedMoneyFormatter(currency), amount);
}

} // namespace wycenix
