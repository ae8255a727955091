#pragma once

#include <string>
#include <string_view>

namespace wycenix {

// An amount as Polish users read it: "1 234,50 zł", "-1 234,50 €", "12,00 USD" (decimal comma,
// the pl-PL currency symbol after a no-break space, integer part grouped by `groupDigits`).
// Non-finite amounts show as 0. A code that is not three letters shows after a plain number
// with two decimals, so a damaged document cannot stop a screen.
// Safe to call from several threads; one formatter per currency is built and kept.
std::string formatMoney(double amount, std::string_view currency = "PLN");

} // namespace wycenix
