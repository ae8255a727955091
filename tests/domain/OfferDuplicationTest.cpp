/*
 * Checks what a duplicated offer keeps and what starts afresh. The source is an accepted, printed
 * offer already linked to a production order, so every field that must be reset holds something to
 * reset. The first test copies it without options, and the second overrides title, client and
 * validity. Commercial data and drawing names carry over, while identity, status, history and
 * timestamps come from the new number and the context.
 */
#include "wycenix/domain/OfferDuplication.h"

#include "ScopedTimeZone.h"

#include <gtest/gtest.h>
#include <regex>

using namespace wycenix;

namespace {

OfferContext context()
{
    return OfferContext{Sources::fixed(1735732800000, 0.123456789), "PLN", 25, "Jan Kowalski"};
}

// Each value differs from what a new offer would get, so a field wrongly reset or wrongly copied
// shows up. The short times such as "T0" are mere markers.
Offer acceptedSource()
{
    Offer source;
    source.id = "SRC";
    source.number = "OF-2024-0010";
    source.folder = "OF-2024-0010";
    source.clientId = "C1";
    source.title = "Wsporniki";
    source.status = kOfferAccepted;
    source.statusHistory = {{"draft", "T0", "Jan"}, {"accepted", "T1", "Jan"}};
    source.validUntil = "2024-05-01";
    source.notes = "Uwagi";
    source.currency = "EUR";
    source.exchangeRate = 4.3;
    source.pdfGeneratedAt = "T2";
    source.productionOrderId = "ORDER";
    source.productionOrderNumber = "ZP-2024-0003";
    source.createdAt = "T0";
    source.updatedAt = "T1";
    // A member unknown to the offer's fields; a copy must not drop it.
    source.extra = {{"futureKey", {1, 2}}};

    OfferComponent component;
    component.id = "K1";
    component.pdf = "a.pdf";
    component.stepFile = "a.step";
    component.status = kComponentQuoted;
    component.machining = {MachiningStep{.id = "STEP1", .name = "Frezowanie 3-osiowe", .millRate = 180}};
    // One enabled and one disabled service, so that the copy is seen to keep both the ids and the
    // switches.
    component.postProcessing = {PostProcessingItem{.id = "svc6", .costPerPart = 12, .enabled = true},
                                PostProcessingItem{.id = "svc1", .costPerPart = 15, .enabled = false}};
    component.otherCosts = {OtherCost{.id = "OC1", .name = "Inny koszt", .costFlat = 40}};
    component.aiSummary = "Część frezowana";
    source.components = {component};
    return source;
}

} // namespace

TEST(OfferDuplication, CopyIsANewDraftWithoutPrintOrProductionLink)
{
    // The new validity is counted in local days, so the zone has to be fixed for an exact
    // expectation.
    ScopedTimeZone zone("UTC");
    const Offer source = acceptedSource();
    const Offer copy = duplicatedOffer(source, {}, "OF-2025-0001", context());

    EXPECT_NE(copy.id, source.id);
    EXPECT_EQ(copy.number, "OF-2025-0001");
    EXPECT_EQ(copy.folder, "OF-2025-0001");
    EXPECT_EQ(copy.title, "Wsporniki (kopia)");
    EXPECT_EQ(copy.clientId, "C1");
    // Counted anew as thirty days from the context's clock; the source's date in 2024 would
    // already have expired.
    EXPECT_EQ(copy.validUntil, "2025-01-31T12:00:00.000Z");
    EXPECT_EQ(copy.status, kOfferDraft);
    // The source's two entries are replaced by a single draft entry, made by the active user at
    // the time of copying.
    EXPECT_EQ(copy.statusHistory,
              (std::vector<StatusChange>{{"draft", "2025-01-01T12:00:00.000Z", "Jan Kowalski"}}));
    EXPECT_EQ(copy.pdfGeneratedAt, std::nullopt);
    EXPECT_EQ(copy.productionOrderId, std::nullopt);
    EXPECT_EQ(copy.productionOrderNumber, std::nullopt);
    EXPECT_EQ(copy.createdAt, "2025-01-01T12:00:00.000Z");
    EXPECT_EQ(copy.updatedAt, "2025-01-01T12:00:00.000Z");
    EXPECT_EQ(copy.notes, "Uwagi");
    EXPECT_EQ(copy.currency, "EUR");
    EXPECT_EQ(copy.exchangeRate, 4.3);
    EXPECT_EQ(copy.extra, source.extra);

    ASSERT_EQ(copy.components.size(), 1u);
    const OfferComponent& c = copy.components[0];
    EXPECT_NE(c.id, "K1");
    // The component was quoted in the source, but a copy has to be quoted again.
    EXPECT_EQ(c.status, kComponentDraft);
    EXPECT_EQ(c.createdAt, "2025-01-01T12:00:00.000Z");
    EXPECT_EQ(c.pdf, "a.pdf");
    EXPECT_EQ(c.stepFile, "a.step");
    EXPECT_EQ(c.aiSummary, "Część frezowana");
    // Enabled services stay enabled under their catalog ids, so the editor still shows them.
    EXPECT_EQ(c.postProcessing, source.components[0].postProcessing);
    // Ids of steps and costs are eight lower-case characters. The source's "STEP1" and "OC1"
    // cannot match, so a match also proves that the ids were replaced.
    const std::regex shortId("[0-9a-z]{8}");
    EXPECT_TRUE(std::regex_match(c.machining.at(0).id, shortId)) << c.machining.at(0).id;
    EXPECT_TRUE(std::regex_match(c.otherCosts.at(0).id, shortId)) << c.otherCosts.at(0).id;
    EXPECT_EQ(c.machining[0].name, "Frezowanie 3-osiowe");
    EXPECT_EQ(c.otherCosts[0].costFlat, 40);
}

// An option left unset falls back to the rules of the plain copy, while a given one is taken as it
// stands, without the "(kopia)" suffix or a computed date.
TEST(OfferDuplication, OptionsReplaceTitleClientAndValidity)
{
    DuplicateOptions options;
    options.title = "";
    // The option has three states, an optional inside an optional: unset keeps the source's
    // client, a held empty value clears it, and a held id would replace it.
    options.clientId = std::optional<std::string>(); // given as null: the copy has no client
    options.validUntil = "2025-02-28";
    const Offer copy = duplicatedOffer(acceptedSource(), options, "OF-2025-0002", context());
    EXPECT_EQ(copy.title, "");
    EXPECT_EQ(copy.clientId, std::nullopt);
    EXPECT_EQ(copy.validUntil, "2025-02-28");
}
