/*
 * Adds up an offer's component prices and shipping, applies the discount and converts the amounts
 * for display. The sums are kept in the base currency and divided by the exchange rate only in the
 * functions that take a base currency.
 */
#include "wycenix/domain/OfferTotals.h"

#include "wycenix/domain/CostModel.h"
#include "wycenix/domain/Rounding.h"

namespace wycenix {
namespace {

double shipping(const Offer& offer)
{
    return finiteOrZero(offer.shippingFlat);
}

double discountShare(const Offer& offer)
{
    return finiteOrZero(offer.discountPct) / 100;
}

} // namespace

// The rate is base units per one unit of the offer's currency. A zero or non-finite rate counts as
// 1, which also avoids dividing by zero.
double rateFor(const Offer& offer, std::string_view baseCurrency)
{
    if (offer.currency == baseCurrency)
        return 1;
    const double rate = finiteOrZero(offer.exchangeRate);
    return rate == 0 ? 1 : rate;
}

double componentsTotal(const Offer& offer)
{
    double total = 0;
    for (const OfferComponent& component : offer.components)
        total += computeComponentCost(component).totalPrice;
    return total;
}

double shownSubtotal(const Offer& offer, std::string_view baseCurrency)
{
    return componentsTotal(offer) / rateFor(offer, baseCurrency);
}

double shownTransport(const Offer& offer, std::string_view baseCurrency)
{
    return shipping(offer) / rateFor(offer, baseCurrency);
}

double discountAmount(const Offer& offer, std::string_view baseCurrency)
{
    return listValue(offer) / rateFor(offer, baseCurrency) * discountShare(offer);
}

// With components 950, shipping 50, rate 4 and discount 10, this is 1000 / 4 * 0.9 = 225, and
// discountAmount gives the other 25.
double netTotal(const Offer& offer, std::string_view baseCurrency)
{
    return listValue(offer) / rateFor(offer, baseCurrency) * (1 - discountShare(offer));
}

// Shipping is part of the list value, so the discount applies to it too.
double listValue(const Offer& offer)
{
    return componentsTotal(offer) + shipping(offer);
}

double discountedValue(const Offer& offer)
{
    return listValue(offer) * (1 - discountShare(offer));
}

} // namespace wycenix
