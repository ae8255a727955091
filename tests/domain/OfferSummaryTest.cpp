/*
 * Checks the short form of an offer that lists and statistics work from, and its way to JSON and
 * back. One accepted offer is summarized; the first test compares the values and the round trip,
 * the second damages the stored JSON in one place at a time and expects fromJson() to give nothing
 * back. A summary is thus read whole or not at all, with no defaults filled in.
 */
#include "wycenix/domain/OfferSummary.h"

#include <gtest/gtest.h>
#include <limits>

using namespace wycenix;

namespace {

Offer acceptedOffer()
{
    Offer offer;
    offer.id = "A";
    offer.number = "OF-2025-0001";
    offer.folder = "OF-2025-0001";
    offer.clientId = "K1";
    offer.title = "Wałki";
    offer.status = kOfferAccepted;
    // The accepted entry stands in the middle on purpose: taking the time of the last history
    // entry would give 10 January instead of 9 January.
    offer.statusHistory = {{kOfferDraft, "2025-01-02T10:00:00.000Z", std::nullopt},
                           {kOfferAccepted, "2025-01-09T10:00:00.000Z", std::nullopt},
                           {kOfferSent, "2025-01-10T10:00:00.000Z", std::nullopt}};
    offer.discountPct = 10;
    OfferComponent component;
    component.material.name = "Stal C45";
    component.machining = {MachiningStep{.name = "Toczenie"}, MachiningStep{.name = "Wiercenie"}};
    component.otherCosts = {OtherCost{.costPerPart = 50}};
    component.commercial.marginPct = 20;
    offer.components = {component};
    return offer;
}

} // namespace

TEST(OfferSummary, HoldsWhatTheListsAndStatisticsCountAndSurvivesItsStoredForm)
{
    const OfferSummary summary = summarizeOffer(acceptedOffer());
    EXPECT_EQ(summary.acceptedAt, "2025-01-09T10:00:00.000Z") << "the last change to accepted";
    // The list value depends on cost and margin together, so only its sign is checked here, and
    // the discounted value is checked relative to it: 10% off leaves a factor of 0.9.
    EXPECT_GT(summary.listValue, 0);
    EXPECT_DOUBLE_EQ(summary.discountedValue, summary.listValue * 0.9);
    ASSERT_EQ(summary.components.size(), 1u);
    EXPECT_EQ(summary.components[0].material, "Stal C45");
    EXPECT_EQ(summary.components[0].operations, (std::vector<std::string>{"Toczenie", "Wiercenie"}));
    EXPECT_DOUBLE_EQ(summary.components[0].marginPct, 20);
    EXPECT_EQ(OfferSummary::fromJson(summary.toJson()), summary);
}

TEST(OfferSummary, AStoredFormThatIsNotWholeIsRefused)
{
    const Json whole = summarizeOffer(acceptedOffer()).toJson();
    // Works on a copy, so that one case's damage does not carry over into the next.
    const auto changed = [&whole](const std::function<void(Json&)>& change) {
        Json copy = whole;
        change(copy);
        return copy;
    };
    const Json refused[] = {
        Json::array(),
        changed([](Json& j) { j.erase("number"); }),
        changed([](Json& j) { j["listValue"] = "12"; }),
        changed([](Json& j) { j["listValue"] = std::numeric_limits<double>::infinity(); }), // stored as null
        changed([](Json& j) { j["validUntil"] = 5; }),
        changed([](Json& j) { j["components"][0]["operations"][1] = nullptr; }),
        changed([](Json& j) { j["components"][0].erase("totalPrice"); }),
        changed([](Json& j) { j["components"] = Json::object(); }),
    };
    for (const Json& stored : refused) {
        SCOPED_TRACE(stored.dump());
        // Goes through text as real storage does. This matters for infinity, which is a number in
        // memory and turns into null only when written out.
        EXPECT_EQ(OfferSummary::fromJson(Json::parse(stored.dump())), std::nullopt);
    }
}
