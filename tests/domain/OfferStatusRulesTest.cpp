/*
 * Checks when an offer may leave the draft status, what saving does to its status history, and how
 * a record is put into a list by id. The rule tests take a complete draft, spoil it in one way per
 * case, and expect statusError() and canChangeStatus() to agree. The saving tests compare the
 * offer with the status held before, under a fixed clock and user, so that timestamps can be
 * checked exactly.
 */
#include "wycenix/domain/OfferStatusRules.h"

#include "wycenix/domain/UpsertById.h"

#include <gtest/gtest.h>

using namespace wycenix;

namespace {

// Passes the draft rules as it stands, so an error in a test comes from that test's own change.
Offer completeDraft()
{
    Offer offer;
    offer.id = "O1";
    offer.title = "Oferta";
    offer.clientId = "C1";
    offer.paymentConditions = "Przelew 14 dni";
    offer.preparedBy = "Anna";
    OfferComponent quoted;
    quoted.status = kComponentQuoted;
    offer.components = {quoted, quoted};
    return offer;
}

} // namespace

TEST(OfferStatusRules, DraftLeavesOnlyWhenCompleteOtherStatusesAlways)
{
    // An offer without components passes, since none of them is unquoted. Unquoted components are
    // reported before missing fields, and the missing fields are named together in one message in
    // a fixed order.
    const struct {
        const char* name;
        void (*change)(Offer&);
        std::optional<std::string> error;
    } cases[] = {
        {"complete", [](Offer&) {}, std::nullopt},
        {"no components", [](Offer& o) { o.components.clear(); }, std::nullopt},
        {"unquoted component", [](Offer& o) { o.components[1].status = kComponentDraft; },
         "Wszystkie rysunki muszą być wycenione"},
        {"unquoted beats missing fields",
         [](Offer& o) {
             o.components[0].status = kComponentDraft;
             o.title = "";
         },
         "Wszystkie rysunki muszą być wycenione"},
        {"no client and preparer",
         [](Offer& o) {
             o.clientId.reset();
             // Text made only of blanks counts as missing, just like an empty string or an absent
             // client.
             o.preparedBy = "  ";
         },
         "Uzupełnij: klient, przygotował"},
        {"everything missing",
         [](Offer& o) {
             o.title = " \t";
             o.clientId = "";
             o.paymentConditions = "";
             o.preparedBy = "";
         },
         "Uzupełnij: tytuł, klient, warunki płatności, przygotował"},
    };
    for (const auto& c : cases) {
        Offer offer = completeDraft();
        c.change(offer);
        EXPECT_EQ(statusError(offer), c.error) << c.name;
        EXPECT_EQ(canChangeStatus(offer), !c.error) << c.name;
        // The same incomplete offer may change status freely once it is no longer a draft.
        offer.status = kOfferSent;
        EXPECT_TRUE(canChangeStatus(offer)) << c.name;
    }
}

TEST(OfferStatusRules, SavingAddsAHistoryEntryOnlyForANewStatus)
{
    // The fixed clock supplies the time and the last field the user name written into new history
    // entries.
    const OfferContext context{Sources::fixed(1735732800000), "PLN", 25, "Anna"};
    Offer held = completeDraft();
    held.statusHistory = {{"draft", "T0", "Anna"}};
    held.updatedAt = "T0";

    Offer unchanged = held;
    unchanged.notes = "nowe uwagi";
    // The second argument is the status held before saving. It equals the new one here, so only
    // updatedAt moves and the history stays as it was.
    const Offer saved = savedOffer(unchanged, held.status, context);
    EXPECT_EQ(saved.updatedAt, "2025-01-01T12:00:00.000Z");
    EXPECT_EQ(saved.statusHistory, held.statusHistory);
    EXPECT_EQ(saved.notes, "nowe uwagi");

    Offer sent = held;
    sent.status = kOfferSent;
    const Offer savedSent = savedOffer(sent, held.status, context);
    ASSERT_EQ(savedSent.statusHistory.size(), 2u);
    // The new entry goes to the end, after the existing "draft" one.
    EXPECT_EQ(savedSent.statusHistory[1], (StatusChange{"sent", "2025-01-01T12:00:00.000Z", "Anna"}));

    // An offer the store does not hold yet is stored without a new entry.
    EXPECT_EQ(savedOffer(sent, std::nullopt, context).statusHistory, held.statusHistory);
}

TEST(UpsertById, ReplacesInPlaceOrPutsFirst)
{
    // A bare id and value are enough for upsertById().
    struct Record {
        std::string id;
        int value;
        bool operator==(const Record&) const = default;
    };
    const std::vector<Record> list = {{"a", 1}, {"b", 2}, {"c", 3}};
    // A known id keeps its position, so an edited record does not jump in the list; an unknown one
    // goes to the front.
    EXPECT_EQ(upsertById(list, Record{"b", 20}), (std::vector<Record>{{"a", 1}, {"b", 20}, {"c", 3}}));
    EXPECT_EQ(upsertById(list, Record{"d", 4}),
              (std::vector<Record>{{"d", 4}, {"a", 1}, {"b", 2}, {"c", 3}}));
}
