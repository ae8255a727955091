/*
 * Checks how a stored offer document becomes an offer in memory, including old layouts, incomplete
 * histories, unreadable text and folders whose drawings have changed. Each call gets the folder
 * name, the optional text, the file names found in the folder and a context with a fixed clock.
 * The folder is the authority: its name overrides the stored one, and its drawings decide which
 * components exist. Bad input gives a usable record and not an error.
 */
#include "wycenix/domain/OfferParsing.h"

#include <gtest/gtest.h>

using namespace wycenix;

namespace {

// The same instant as the context's clock, in the form in which the parser writes it.
const char* const kNow = "2025-01-01T12:00:00.000Z";

OfferContext context()
{
    return OfferContext{Sources::fixed(1735732800000), "PLN"};
}

} // namespace

TEST(OfferParsing, OldDocumentIsMigratedInMemory)
{
    // Shows the old forms of machining: a single object without id or name, one with both, and
    // none at all. Other costs are either null or absent, and there is no status history.
    const std::string stored = R"({
      "id": "OLD1", "number": "OF-2023-0004", "folder": "renamed-elsewhere", "clientId": "C1", "title": "Stara",
      "status": "accepted", "createdAt": "2023-02-01T08:00:00.000Z", "updatedAt": "2023-02-03T09:30:00.000Z",
      "components": [
        {"id": "K1", "pdf": "a.pdf", "title": "A", "quantity": 2, "status": "quoted",
         "machining": {"millRate": 200, "runTimeMinPerPart": 3}},
        {"id": "K2", "pdf": "b.pdf", "title": "B", "machining": {"id": "S9", "name": "Toczenie", "millRate": 150},
         "otherCosts": null},
        {"id": "K3", "pdf": "c.pdf", "title": "C"}
      ]
    })";
    // All three drawings are listed as present, since a component whose file is missing would be
    // dropped.
    const Offer offer = parseOffer("OF-2023-0004", stored, {"a.pdf", "b.pdf", "c.pdf"}, context());

    EXPECT_EQ(offer.folder, "OF-2023-0004"); // the folder on disk wins
    ASSERT_EQ(offer.components.size(), 3u);
    const auto& a = offer.components[0];
    ASSERT_EQ(a.machining.size(), 1u);
    EXPECT_EQ(a.machining[0].name, "Frezowanie");
    EXPECT_EQ(a.machining[0].millRate, 200);
    EXPECT_EQ(a.machining[0].runTimeMinPerPart, 3);
    // The old step had no id, so one is generated from the fixed clock and random value.
    EXPECT_EQ(a.machining[0].id, "M5DUHS00I");
    EXPECT_TRUE(a.otherCosts.empty());
    EXPECT_EQ(a.status, kComponentQuoted);
    EXPECT_EQ(a.quantity, 2);

    const auto& b = offer.components[1];
    ASSERT_EQ(b.machining.size(), 1u);
    EXPECT_EQ(b.machining[0].id, "S9"); // an old id and name win
    EXPECT_EQ(b.machining[0].name, "Toczenie");
    EXPECT_TRUE(b.otherCosts.empty());

    const auto& c = offer.components[2];
    // A component with no machining at all still gets one step, named by default and with a rate
    // of 0.
    ASSERT_EQ(c.machining.size(), 1u);
    EXPECT_EQ(c.machining[0].name, "Frezowanie");
    EXPECT_EQ(c.machining[0].millRate, 0);

    // Rebuilt from the two timestamps: the draft dates from the creation, and the current status
    // from the last update.
    const std::vector<StatusChange> history = {
        {"draft", "2023-02-01T08:00:00.000Z", std::nullopt},
        {"accepted", "2023-02-03T09:30:00.000Z", std::nullopt},
    };
    EXPECT_EQ(offer.statusHistory, history);
    const std::string text = toDocumentText(offer.toJson());
    EXPECT_EQ(text.find("\"by\""), std::string::npos); // rebuilt entries carry no `by` key
}

// Without an update time, the current status takes the creation time; without either, a sent offer
// is dated now and a draft gets no entry. An empty list counts as missing, but a stored entry is
// kept even if it disagrees with the status.
TEST(OfferParsing, HistoryRebuiltOnlyWhenMissing)
{
    const struct {
        const char* document;
        std::vector<StatusChange> expected;
    } cases[] = {
        {R"({"status": "draft", "createdAt": "C"})", {{"draft", "C", std::nullopt}}},
        {R"({"status": "sent", "createdAt": "C"})",
         {{"draft", "C", std::nullopt}, {"sent", "C", std::nullopt}}},
        {R"({"status": "sent"})", {{"sent", kNow, std::nullopt}}},
        {R"({"status": "draft"})", {}},
        {R"({"status": "sent", "createdAt": "C", "statusHistory": []})",
         {{"draft", "C", std::nullopt}, {"sent", "C", std::nullopt}}},
        {R"({"status": "sent", "statusHistory": [{"status": "draft", "at": "X", "by": ""}]})",
         {{"draft", "X", ""}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseOffer("F", c.document, {}, context()).statusHistory, c.expected) << c.document;
}

TEST(OfferParsing, UnreadableDocumentGivesTheFallbackRecord)
{
    // The folder name serves as number and title, and the history entry has no author, unlike that
    // of an offer created by a user.
    const Json expected = Json::parse(R"({
      "id": "M5DUHS00I", "number": "OF-2025-0009", "folder": "OF-2025-0009", "clientId": null,
      "title": "OF-2025-0009", "components": [], "status": "draft",
      "statusHistory": [{"status": "draft", "at": "2025-01-01T12:00:00.000Z"}],
      "validUntil": null, "paymentConditions": "Przelew 14 dni", "deliveryDays": 21, "notes": "", "preparedBy": "",
      "currency": "EUR", "exchangeRate": 1, "shippingFlat": 0, "discountPct": 0, "pdfGeneratedAt": null,
      "productionOrderId": null, "productionOrderNumber": null,
      "createdAt": "2025-01-01T12:00:00.000Z", "updatedAt": "2025-01-01T12:00:00.000Z"
    })");
    OfferContext ctx = context();
    // Differs from the currency of the shared context, which proves that the fallback takes its
    // currency from there.
    ctx.baseCurrency = "EUR";
    // No text at all, JSON that is cut off, and valid JSON that is not an object must all lead to
    // the same record.
    for (const std::optional<std::string>& text :
         {std::optional<std::string>(), std::optional<std::string>("{\"id\": "),
          std::optional<std::string>("[1]"), std::optional<std::string>("")}) {
        const Offer offer = parseOffer("OF-2025-0009", text, {}, ctx);
        EXPECT_EQ(toDocumentText(offer.toJson()), toDocumentText(expected)) << text.value_or("(none)");
    }
}

TEST(OfferParsing, ComponentsFollowTheDrawingsOfTheFolder)
{
    const std::string stored = R"({"number": "OF-2025-0001", "components": [
        {"id": "K1", "pdf": "a.pdf", "title": "A", "status": "quoted"},
        {"id": "K2", "pdf": "gone.pdf", "title": "Gone"}]})";
    // K2 disappears because its file is not in the folder, while b.pdf has no stored component and
    // gets one titled after its name. The STEP file attaches to the drawing with the same base
    // name, and the printed offer is not a drawing to quote.
    const Offer offer = parseOffer("OF-2025-0001", stored,
                                   {"a.pdf", "a.step", "b.pdf", "Oferta-OF-2025-0001.pdf"}, context());
    ASSERT_EQ(offer.components.size(), 2u);
    EXPECT_EQ(offer.components[0].id, "K1");
    EXPECT_EQ(offer.components[0].stepFile, "a.step");
    EXPECT_EQ(offer.components[1].pdf, "b.pdf");
    EXPECT_EQ(offer.components[1].title, "b");

    // The fallback of a folder without document reconciles its drawings the same way.
    const Offer fallback = parseOffer("Folder", std::nullopt, {"x.pdf", "Oferta-Folder.pdf"}, context());
    ASSERT_EQ(fallback.components.size(), 1u);
    EXPECT_EQ(fallback.components[0].pdf, "x.pdf");
}
