#pragma once

#include "wycenix/domain/Offer.h"

#include <string_view>

namespace wycenix {

// The divisor that turns base-currency amounts into the offer's currency: 1 for an offer in the
// base currency, else its exchange rate, or 1 when that is 0 or not a finite number.
double rateFor(const Offer& offer, std::string_view baseCurrency);

// The sum of the line prices of every component, draft and quoted alike, in the base currency.
double componentsTotal(const Offer& offer);

// Shown on the offer and its document, in the offer's currency. Nothing here is rounded.
double shownSubtotal(const Offer& offer, std::string_view baseCurrency);
double shownTransport(const Offer& offer, std::string_view baseCurrency);
double discountAmount(const Offer& offer, std::string_view baseCurrency);
double netTotal(const Offer& offer, std::string_view baseCurrency); // "Razem netto"

// In the base currency, whatever the offer's currency: the value in the offer lists and statistics
// (no discount) and on the dashboard (discounted).
double listValue(const Offer& offer);
double discountedValue(const Offer& offer);

} // namespace wycenix
