/*
 * Checks how offers are sorted into the dashboard's tiles and lists for one fixed moment. Offers
 * are first summarized, then the board is built from the summaries and that moment, and its lists
 * are compared by offer number. Deadlines and months are judged in Warsaw time, so several dates
 * sit right beside a local midnight or month end.
 */
#include "wycenix/domain/OfferDashboard.h"

#include "ScopedTimeZone.h"
#include "wycenix/domain/OfferTotals.h"

#include <gtest/gtest.h>

using namespace wycenix;

namespace {

constexpr std::int64_t kNow = 1765800000000; // 2025-12-15T12:00:00Z, 13:00 in Warsaw

// The single component with a cost of 1000 gives every offer a value, so a tile that summed the
// wrong offers would show it. The number doubles as the id.
Offer offer(const std::string& number, const std::string& status, std::optional<std::string> validUntil,
            std::vector<StatusChange> history = {})
{
    Offer made;
    made.id = number;
    made.number = number;
    made.status = status;
    made.validUntil = std::move(validUntil);
    made.statusHistory = std::move(history);
    OfferComponent component;
    component.otherCosts = {OtherCost{.costPerPart = 1000}};
    made.components = {component};
    return made;
}

// The board's lists hold pointers to summaries, so the tests keep the summaries in a local
// variable that outlives the board.
std::vector<std::string> numbers(const std::vector<const OfferSummary*>& offers)
{
    std::vector<std::string> result;
    for (const OfferSummary* each : offers)
        result.push_back(each->number);
    return result;
}

} // namespace

TEST(OfferDashboard, SortsOffersIntoTilesAndAttention)
{
    ScopedTimeZone warsaw("Europe/Warsaw");
    // Accepted, reset to draft and accepted again: the first acceptance falls in November and the
    // last in December, so the case shows which one counts. Its validity has passed, yet an
    // accepted offer is not overdue.
    Offer won = offer("E", kOfferAccepted, "2025-12-01T00:00:00.000Z",
                      {{.status = "accepted", .at = "2025-11-20T09:00:00.000Z"},
                       {.status = "draft", .at = "2025-11-25T09:00:00.000Z"},
                       {.status = "accepted", .at = "2025-12-02T09:00:00.000Z"}});
    won.discountPct = 10;
    won.shippingFlat = 50;
    const std::vector<Offer> offers{
        offer("A", kOfferDraft, "2025-12-14T10:00:00.000Z"),
        offer("D", kOfferSent, "2025-12-28T23:00:00.001Z"), // a moment after midnight in 14 days
        offer("C", kOfferSent, "2025-12-28T23:00:00.000Z"), // local midnight starting the 14th day on
        offer("B", kOfferSent, "2025-12-16T10:00:00.000Z"),
        won,
        offer("F", kOfferAccepted, std::nullopt, {{.status = "accepted", .at = "2025-11-30T22:00:00.000Z"}}),
        offer("G", kOfferRejected, "2025-12-01T00:00:00.000Z"),
        offer("H", kOfferSent, std::nullopt),
    };
    const std::vector<OfferSummary> summaries = summarizeOffers(offers);
    const OfferDashboard board = buildOfferDashboard(summaries, kNow);

    EXPECT_EQ(board.drafts.count, 1);
    EXPECT_DOUBLE_EQ(board.drafts.value, discountedValue(offers[0]));
    EXPECT_EQ(board.awaiting.count, 4);
    // The offer without a validity date comes first and the others follow by nearest date. D is
    // listed here although it lies outside the expiring window.
    EXPECT_EQ(numbers(board.awaitingDecision), (std::vector<std::string>{"H", "B", "C", "D"}));
    EXPECT_EQ(board.wonThisMonth.count, 1); // the last acceptance decides; F was won in November
    // Shipping is added before the discount, so the 10 percent also reduces the 50.
    EXPECT_DOUBLE_EQ(board.wonThisMonth.value, (componentsTotal(won) + 50) * 0.9);
    // The rejected G and the accepted E are past their dates too, but only the open offer A counts
    // as overdue.
    EXPECT_EQ(numbers(board.overdue), std::vector<std::string>{"A"});
    EXPECT_EQ(numbers(board.expiring), (std::vector<std::string>{"B", "C"}));
}

TEST(OfferDashboard, RecentAreTheEightLastChanged)
{
    std::vector<Offer> offers;
    // Ten offers are added oldest first, so the result must be reversed as well as cut: days 10
    // and 11 drop out.
    for (int day = 10; day < 20; ++day) {
        offers.push_back(offer(std::to_string(day), kOfferDraft, std::nullopt));
        offers.back().updatedAt = "2025-12-" + std::to_string(day) + "T08:00:00.000Z";
    }
    const std::vector<OfferSummary> summaries = summarizeOffers(offers);
    EXPECT_EQ(numbers(buildOfferDashboard(summaries, kNow).recent),
              (std::vector<std::string>{"19", "18", "17", "16", "15", "14", "13", "12"}));
}

// Rounding up means that any part of a day still left counts as one, while half a day past gives 0
// and not -1. Text that is no date gives no value.
TEST(OfferDashboard, DaysLeftRoundUpAndCountsReadInPolish)
{
    EXPECT_EQ(daysLeft("2025-12-15T16:48:00.000Z", kNow), 1); // 0.2 days
    EXPECT_EQ(daysLeft("2025-12-15T00:00:00.000Z", kNow), 0); // half a day past
    EXPECT_EQ(daysLeft("2025-12-18T12:00:00.000Z", kNow), 3);
    EXPECT_EQ(daysLeft("2025-12-11T12:00:00.000Z", kNow), -4);
    EXPECT_EQ(daysLeft("jutro", kNow), std::nullopt);
    EXPECT_EQ(offerCountText(0), "0 ofert");
    EXPECT_EQ(offerCountText(1), "1 oferta");
    EXPECT_EQ(offerCountText(2), "2 ofert");
    EXPECT_EQ(offerCountText(5), "5 ofert");
}
