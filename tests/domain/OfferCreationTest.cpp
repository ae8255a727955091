/*
 * Checks the offer built from optional input, a number, the client's payment terms and a context
 * that supplies the clock, currency and active user. The first test compares the complete
 * document, the second the precedence between input, client terms and defaults, and the third the
 * default validity date. With fixed sources, ids and timestamps are exact. The tests set a time
 * zone where the validity is computed, because it is counted in local calendar days.
 */
#include "wycenix/domain/OfferCreation.h"

#include "ScopedTimeZone.h"

#include <gtest/gtest.h>

using namespace wycenix;

namespace {

// The fixed instant is 2025-01-01T12:00:00Z, from which the expected id, creation time and
// validity all derive.
OfferContext context(std::string activeUser = "Anna Nowak")
{
    return OfferContext{Sources::fixed(1735732800000), "PLN", 25, std::move(activeUser)};
}

} // namespace

TEST(OfferCreation, NewOfferWithDefaults)
{
    ScopedTimeZone zone("Europe/Warsaw");
    const Offer offer = newOffer({}, "OF-2025-0001", "", context());
    const Json expected = Json::parse(R"({
      "id": "M5DUHS00I", "number": "OF-2025-0001", "folder": "OF-2025-0001", "clientId": null,
      "title": "OF-2025-0001", "components": [], "status": "draft",
      "statusHistory": [{"status": "draft", "at": "2025-01-01T12:00:00.000Z", "by": "Anna Nowak"}],
      "validUntil": "2025-01-31T12:00:00.000Z", "paymentConditions": "Przelew 14 dni", "deliveryDays": 21,
      "notes": "", "preparedBy": "Anna Nowak", "currency": "PLN", "exchangeRate": 1, "shippingFlat": 0,
      "discountPct": 0, "pdfGeneratedAt": null, "productionOrderId": null, "productionOrderNumber": null,
      "createdAt": "2025-01-01T12:00:00.000Z", "updatedAt": "2025-01-01T12:00:00.000Z"
    })");
    // Comparing the whole text also catches a key that was added, dropped or moved, not just a
    // wrong value.
    EXPECT_EQ(toDocumentText(offer.toJson()), toDocumentText(expected));
}

TEST(OfferCreation, InputWinsWhereGiven)
{
    NewOfferInput input;
    input.title = "";
    input.clientId = "C1";
    // A given date is kept exactly as written and is not expanded into a timestamp like the
    // default.
    input.validUntil = "2025-06-30";
    input.preparedBy = "";
    input.currency = "EUR";
    input.exchangeRate = 4.3;
    input.deliveryDays = 10;
    input.discountPct = 5;
    const Offer offer = newOffer(input, "OF-2025-0002", "Przedpłata", context());
    EXPECT_EQ(offer.title, "OF-2025-0002"); // an empty title takes the number
    EXPECT_EQ(offer.clientId, "C1");
    EXPECT_EQ(offer.validUntil, "2025-06-30");
    EXPECT_EQ(offer.paymentConditions, "Przedpłata"); // the client's terms
    EXPECT_EQ(offer.preparedBy, "");                  // given, even empty
    // The history names the active user, whatever preparer the input gives.
    EXPECT_EQ(offer.statusHistory.at(0).by, "Anna Nowak");
    EXPECT_EQ(offer.currency, "EUR");
    EXPECT_EQ(offer.exchangeRate, 4.3);
    EXPECT_EQ(offer.deliveryDays, 10);
    EXPECT_EQ(offer.discountPct, 5);

    // Terms in the input outrank the client's terms, which had applied while this field was unset.
    input.paymentConditions = "Gotówka";
    EXPECT_EQ(newOffer(input, "OF-2025-0002", "Przedpłata", context()).paymentConditions, "Gotówka");

    // Nobody active: the history entry and the preparer carry the empty name.
    const Offer anonymous = newOffer({}, "OF-2025-0003", "", context(""));
    EXPECT_EQ(anonymous.statusHistory.at(0).by, "");
    EXPECT_EQ(anonymous.preparedBy, "");
}

// Adding thirty times 24 hours would be an hour off across the clock change. The milliseconds of
// the start survive, and the second case stays in winter time, so there the two methods agree.
TEST(OfferCreation, ValidityIsThirtyCalendarDaysAtTheSameLocalTime)
{
    ScopedTimeZone zone("Europe/Warsaw");
    // 2025-03-15 12:00 in Warsaw (UTC+1) is followed by 2025-04-14 12:00 (UTC+2): 29 days 23 hours.
    EXPECT_EQ(defaultValidUntil(1742036400123), "2025-04-14T10:00:00.123Z");
    // Across the year end.
    EXPECT_EQ(defaultValidUntil(1766000000000), "2026-01-16T19:33:20.000Z");
}
