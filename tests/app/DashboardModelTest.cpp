/*
 * Feeds DashboardModel with hand-built offers and a clock passed in as a lambda, so that what
 * counts as overdue does not depend on the day the tests run. Offers go through summarizeOffers
 * into setOffers, and the tests then read the titles, tiles and rows back. Each later setOffers
 * replaces what the earlier one showed.
 */
#include "screens/DashboardModel.h"

#include <QVariantMap>
#include <gtest/gtest.h>

namespace wycenix {
namespace {

constexpr std::int64_t kNow = 1765800000000; // Monday 2025-12-15, 12:00 UTC

// The day must be a single digit, 1 to 9, since it is appended to "2025-12-0". Day 3 gives
// OF-2025-0013, valid until 3 December, twelve days before kNow.
Offer overdueOffer(int day)
{
    Offer offer;
    offer.id = offer.number = "OF-2025-00" + std::to_string(10 + day);
    offer.status = kOfferSent;
    offer.validUntil = "2025-12-0" + std::to_string(day) + "T10:00:00.000Z";
    return offer;
}

TEST(DashboardModel, ListsTheFirstTenOfTheOffersNeedingAttention)
{
    DashboardModel model([] { return kNow; });
    EXPECT_FALSE(model.hasOffers());
    std::vector<Offer> offers;
    for (int day = 1; day <= 9; ++day)
        offers.push_back(overdueOffer(day));
    // Adds tomorrow, a week ahead and one more overdue date, which makes twelve offers, two more
    // than the list shows. The offers at index 9 and 10 are used again below.
    for (const char* until :
         {"2025-12-16T10:00:00.000Z", "2025-12-22T10:00:00.000Z", "2025-12-11T10:00:00.000Z"}) {
        offers.push_back(overdueOffer(1));
        // Copies of day 1 would all share one id, so the date serves as a distinct one.
        offers.back().id = until;
        offers.back().validUntil = until;
    }
    model.setOffers(summarizeOffers(offers), {}, "PLN");
    EXPECT_TRUE(model.hasOffers());
    EXPECT_EQ(model.attentionTitle(), "Wymaga uwagi (12)");
    // An assertion that stops the test, because front() below needs a row.
    ASSERT_EQ(model.attention()->count(), 10);
    const QVariantMap first = model.attention()->rows().front();
    EXPECT_TRUE(first.value("overdue").toBool());
    EXPECT_EQ(first.value("client"), "Bez klienta");
    EXPECT_EQ(first.value("validUntil"), "01.12.2025");

    // Tomorrow's expiry is amber in the attention card and urgent in the awaiting table.
    model.setOffers(summarizeOffers({offers[9], offers[10]}), {}, "PLN");
    const QVariantMap tomorrow = model.attention()->rows().front();
    EXPECT_TRUE(tomorrow.value("warn").toBool());
    EXPECT_FALSE(tomorrow.value("overdue").toBool());
    EXPECT_FALSE(model.attention()->rows()[1].value("warn").toBool());
    EXPECT_TRUE(model.awaiting()->rows().front().value("urgent").toBool());
    EXPECT_EQ(model.tiles()[1].toMap().value("sub"), "2 ofert");
    EXPECT_EQ(model.tiles()[0].toMap().value("sub"), "0 ofert");
    model.setOffers(summarizeOffers({offers[9]}), {}, "PLN");
    EXPECT_EQ(model.tiles()[1].toMap().value("sub"), "1 oferta");
}

TEST(DashboardModel, TodayInPolishLongForm)
{
    EXPECT_EQ(polishLongDate(kNow), "poniedziałek, 15 grudnia 2025");
}

TEST(DashboardModel, RecountsOnceTheDayHasTurned)
{
    std::int64_t now = kNow;
    // Captured by reference, so moving now also moves the model's clock.
    DashboardModel model([&now] { return now; });
    Offer offer = overdueOffer(1);
    offer.validUntil = "2025-12-15T20:00:00.000Z"; // expires tonight, overdue tomorrow
    model.setOffers(summarizeOffers({offer}), {}, "PLN");
    ASSERT_EQ(model.attention()->count(), 1);
    EXPECT_FALSE(model.attention()->rows().front().value("overdue").toBool());

    now += 60'000;
    EXPECT_FALSE(model.dayHasTurned());
    // One day and one minute after kNow. The turn is reported until setOffers runs again, and the
    // same offer then comes out overdue.
    now += 24 * 3'600'000LL;
    ASSERT_TRUE(model.dayHasTurned());
    model.setOffers(summarizeOffers({offer}), {}, "PLN");
    EXPECT_FALSE(model.dayHasTurned());
    EXPECT_EQ(model.today(), "wtorek, 16 grudnia 2025");
    ASSERT_EQ(model.attention()->count(), 1);
    EXPECT_TRUE(model.attention()->rows().front().value("overdue").toBool());
}

TEST(DashboardModel, ShowsAmountsInTheBaseCurrency)
{
    DashboardModel model([] { return kNow; });
    Offer offer = overdueOffer(1);
    offer.status = kOfferDraft;
    // Shipping is the only amount set, so the total is 1234.5.
    offer.shippingFlat = 1234.5;
    model.setOffers(summarizeOffers({offer}), {}, "EUR");
    EXPECT_EQ(model.tiles()[0].toMap().value("value"), "1\u00a0234,50\u00a0€");
    EXPECT_EQ(model.recent()->rows().front().value("value"), "1\u00a0234,50\u00a0€");
}

} // namespace
} // namespace wycenix
