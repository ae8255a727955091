#pragma once

#include <string>
#include <unicode/numberformatter.h>

namespace wycenix {

// The pl-PL formatters of money and plain numbers share these settings: no grouping by the
// locale (groupDigits does it) and halves rounded away from zero.
icu::number::LocalizedNumberFormatter polishNumberFormatter();

// `value` formatted by `formatter` (non-finite values as 0), with the first run of digits
// grouped by groupDigits.
std::string formatGrouped(const icu::number::LocalizedNumberFormatter& formatter, double value);

} // namespace wycenix
