/*
 * Checks the offer list with its filter, search and order, the pipeline value, the deletion
 * question, and the picking of drawing files. The list tests share a fixture of four offers and
 * one client, with the summaries derived from the offers once. The drawing test stands apart and
 * passes the files of one call on to the next, as a growing selection would.
 */
#include "wycenix/domain/OfferListing.h"

#include "wycenix/domain/DrawingPicks.h"
#include "wycenix/domain/OfferTotals.h"

#include <gtest/gtest.h>

using namespace wycenix;

namespace {

// The worth becomes the cost of a single component, so each offer has a different value and sums
// can be told apart.
Offer offer(const std::string& number, const std::string& status, std::optional<std::string> clientId,
            double worth, const std::string& title = "Korpus")
{
    Offer made;
    made.id = number;
    made.number = number;
    made.title = title;
    made.status = status;
    made.clientId = std::move(clientId);
    OfferComponent component;
    component.otherCosts = {OtherCost{.costPerPart = worth}};
    made.components = {component};
    return made;
}

std::vector<std::string> numbers(const std::vector<OfferSummary>& offers)
{
    std::vector<std::string> result;
    for (const OfferSummary& each : offers)
        result.push_back(each.number);
    return result;
}

// Covers all four statuses and three client situations: known, pointing to a client that no longer
// exists, and none.
class OfferListingTest : public testing::Test {
protected:
    OfferListingTest()
    {
        Client client;
        client.id = "k1";
        client.company = "Hydro-Tech";
        clients = {client};
        // Deliberately not in number order, so that the expected listing proves the sorting. Tests
        // refer to these entries by index, so new offers belong at the end.
        offers = {offer("OF-2024-0099", kOfferAccepted, "k1", 100),
                  offer("OF-2025-0011", kOfferDraft, "gone", 200, "Wałki"),
                  offer("OF-2025-0012", kOfferSent, std::nullopt, 300),
                  offer("OF-2025-0010", kOfferRejected, "k1", 400)};
        offers[2].currency = "EUR";
        offers[2].exchangeRate = 4.3;
        offers[2].discountPct = 50;
        offers[1].preparedBy = "Jan Nowak";
        // Summaries are made last, after the currency, discount and preparer are set, because the
        // tests search and sum through them.
        summaries = summarizeOffers(offers);
    }

    std::vector<Client> clients;
    std::vector<Offer> offers;
    std::vector<OfferSummary> summaries;
};

} // namespace

TEST_F(OfferListingTest, FiltersSearchesAndOrdersByNumber)
{
    // The newest number comes first, and the year weighs more than the sequence: 2024-0099 ends up
    // last.
    EXPECT_EQ(numbers(listedOffers(summaries, clients, "", "")),
              (std::vector<std::string>{"OF-2025-0012", "OF-2025-0011", "OF-2025-0010", "OF-2024-0099"}));
    EXPECT_EQ(numbers(listedOffers(summaries, clients, kOfferDraft, "")),
              std::vector<std::string>{"OF-2025-0011"});
    // The stored status is the English "accepted", so this hit can only come from the Polish label
    // shown to the user.
    EXPECT_EQ(numbers(listedOffers(summaries, clients, "", "zaakcept")),
              std::vector<std::string>{"OF-2024-0099"});
    EXPECT_EQ(numbers(listedOffers(summaries, clients, "", "HYDRO")),
              (std::vector<std::string>{"OF-2025-0010", "OF-2024-0099"}));
    // A client that is gone shows as "—" and is found through it.
    EXPECT_EQ(numbers(listedOffers(summaries, clients, "", "—")),
              (std::vector<std::string>{"OF-2025-0012", "OF-2025-0011"}));
    // Ignoring case must work beyond ASCII: the capital Ł has to match the small one in "Wałki".
    EXPECT_EQ(numbers(listedOffers(summaries, clients, "", "WAŁ")), std::vector<std::string>{"OF-2025-0011"});
    EXPECT_EQ(numbers(listedOffers(summaries, clients, "", "nowak")),
              std::vector<std::string>{"OF-2025-0011"});
    // Status and search text must both match. The only sent offer has no client, so the company
    // name cannot find it.
    EXPECT_TRUE(listedOffers(summaries, clients, kOfferSent, "hydro").empty());
    // The caller chooses the text for a missing client; here it takes the place of the dash used
    // in the list.
    EXPECT_EQ(clientNameOf(summaries[1], clients, "Bez klienta"), "Bez klienta");
}

TEST_F(OfferListingTest, PipelineCountsDraftsAndSentAtTheirUndiscountedListValue)
{
    EXPECT_DOUBLE_EQ(pipelineValue(summaries), listValue(offers[1]) + listValue(offers[2]));
    // Guards the check above: if the 50 percent discount made no difference, that check could not
    // tell list value from discounted value.
    EXPECT_GT(listValue(offers[2]), discountedValue(offers[2]));
}

TEST_F(OfferListingTest, DeletionQuestionNamesNumberAndTitle)
{
    EXPECT_EQ(offerDeletionQuestion(offers[1]),
              "Usunąć ofertę OF-2025-0011 (Wałki) wraz ze WSZYSTKIMI rysunkami i "
              "danymi? Tej operacji nie można cofnąć.");
}

TEST(DrawingPicks, SkipsNamesAlreadyListedOrRepeatedInTheBatch)
{
    DrawingPicks picks = addDrawingPicks({}, {"/x/a.pdf", "/x/a.step"});
    EXPECT_TRUE(picks.skippedNames.empty());
    // Names are compared without folder or case. A.PDF clashes with the listed a.pdf, and B.pdf
    // with the b.pdf taken earlier in the same batch. The extension counts, which is why a.pdf and
    // a.step could both be listed.
    picks = addDrawingPicks(picks.files, {"/y/A.PDF", "C:\\z\\b.pdf", "/w/B.pdf", "/v/A.PDF"});
    EXPECT_EQ(picks.files, (std::vector<std::string>{"/x/a.pdf", "/x/a.step", "C:\\z\\b.pdf"}));
    // A.PDF was skipped twice but is reported once, in the spelling of the pick.
    EXPECT_EQ(picks.skippedNames, (std::vector<std::string>{"A.PDF", "B.pdf"}));
    EXPECT_EQ(duplicateDrawingsMessage(picks.skippedNames),
              "Rysunek o takiej nazwie jest już na liście — pominięto:\nA.PDF\nB.pdf");
    EXPECT_EQ(duplicateDrawingsMessage({}), "");
    EXPECT_EQ(drawingCountText(1), "1 rysunek");
    EXPECT_EQ(drawingCountText(0), "0 rysunków");
    EXPECT_EQ(drawingCountText(3), "3 rysunków");
}
