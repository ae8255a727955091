/*
 * Checks the sums of an offer in two currencies. The shown amounts and the net total are in the
 * offer's currency, converted with rateFor(), while componentsTotal(), listValue() and
 * discountedValue() stay in the base currency.
 */
#include "wycenix/domain/OfferTotals.h"

#include <gtest/gtest.h>
#include <limits>

using namespace wycenix;

namespace {

// An offer whose one component costs `componentsTotal` in the base currency.
Offer offerWorth(double componentsTotal)
{
    OfferComponent component;
    component.quantity = 1;
    component.otherCosts = {OtherCost{.costPerPart = componentsTotal}};
    Offer offer;
    offer.components = {component};
    return offer;
}

} // namespace

TEST(OfferTotals, RateOfTheOfferCurrency)
{
    // A rate of zero or NaN falls back to 1, so dividing by the result stays defined. An offer in
    // the base currency has rate 1 whatever exchange rate it carries.
    const struct {
        const char* currency;
        double rate;
        double expected;
    } cases[] = {
        {"EUR", 4.3, 4.3},
        {"EUR", 0, 1},
        {"USD", std::numeric_limits<double>::quiet_NaN(), 1},
        {"PLN", 4.3, 1},
    };
    for (const auto& c : cases) {
        Offer offer;
        offer.currency = c.currency;
        offer.exchangeRate = c.rate;
        EXPECT_EQ(rateFor(offer, "PLN"), c.expected) << c.currency << " " << c.rate;
    }
}

TEST(OfferTotals, EuroOfferShownInEuroValuedInTheBaseCurrency)
{
    Offer offer = offerWorth(4300);
    offer.currency = "EUR";
    offer.exchangeRate = 4.3;
    offer.shippingFlat = 430;
    offer.discountPct = 10;
    // Shown in euro: 4300 / 4.3 = 1000, plus 100 transport, less 10% (110) is 990. In PLN: 4300 +
    // 430 = 4730, less 10% is 4257.
    EXPECT_EQ(componentsTotal(offer), 4300);
    EXPECT_DOUBLE_EQ(shownSubtotal(offer, "PLN"), 1000);
    EXPECT_DOUBLE_EQ(shownTransport(offer, "PLN"), 100);
    EXPECT_DOUBLE_EQ(discountAmount(offer, "PLN"), 110);
    EXPECT_DOUBLE_EQ(netTotal(offer, "PLN"), 990);
    EXPECT_DOUBLE_EQ(listValue(offer), 4730);
    EXPECT_DOUBLE_EQ(discountedValue(offer), 4257);
}

TEST(OfferTotals, BaseCurrencyOfferIsNotConvertedAndDraftsCount)
{
    Offer offer = offerWorth(100);
    offer.components.push_back(offer.components.front());
    // One component is quoted and the other keeps its default status; both are counted, 100 + 100.
    offer.components.back().status = kComponentQuoted;
    offer.currency = "PLN";
    offer.exchangeRate = 4.3;
    offer.shippingFlat = 50;
    EXPECT_EQ(shownSubtotal(offer, "PLN"), 200);
    EXPECT_EQ(netTotal(offer, "PLN"), 250);
    EXPECT_EQ(discountAmount(offer, "PLN"), 0);
    EXPECT_EQ(discountedValue(offer), 250);
}
