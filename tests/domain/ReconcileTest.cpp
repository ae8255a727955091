/*
 * Checks how the list of files in an offer's folder is matched with the components the offer
 * already has. Files are grouped by base name, a PDF and a STEP file together forming one
 * component; a group takes over the existing component that refers to its PDF or, failing that,
 * its STEP file, and otherwise gets a new one. Components left without a file disappear. The tests
 * feed results back in as the next starting point, because pricing must survive as files come and
 * go.
 */
#include "wycenix/domain/Reconcile.h"

#include <gtest/gtest.h>

using namespace wycenix;

namespace {

// A fixed source makes times and ids repeatable; the margin and currency keep their defaults
// unless a test sets them.
OfferContext context()
{
    return OfferContext{Sources::fixed(1735732800000)}; // 2025-01-01T12:00:00Z
}

// Quantity, title, status and cost all differ from those of a new component, so it shows whether a
// result was kept or created afresh.
OfferComponent priced(const std::string& id, const std::string& pdf, std::optional<std::string> step = {})
{
    OfferComponent component;
    component.id = id;
    component.pdf = pdf;
    component.stepFile = std::move(step);
    component.title = "Część " + id;
    component.quantity = 7;
    component.status = kComponentQuoted;
    component.otherCosts = {OtherCost{.id = "k1", .name = "Inny koszt", .costPerPart = 12}};
    return component;
}

// What a test states about one resulting component; the order in the list counts as well.
struct Expected {
    std::string id; // "" for a new component
    std::string pdf;
    std::optional<std::string> stepFile;
    std::string title;
};

void expectComponents(const std::vector<OfferComponent>& actual, const std::vector<Expected>& expected)
{
    // Stops the helper before it indexes lists of unequal length. ASSERT_EQ needs a function that
    // returns void.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(expected[i].pdf);
        // The id of a new component is generated, so it is not compared.
        if (!expected[i].id.empty())
            EXPECT_EQ(actual[i].id, expected[i].id);
        EXPECT_EQ(actual[i].pdf, expected[i].pdf);
        EXPECT_EQ(actual[i].stepFile, expected[i].stepFile);
        EXPECT_EQ(actual[i].title, expected[i].title);
    }
}

} // namespace

TEST(Reconcile, PdfAndStepOfOneBaseNameMakeOneComponent)
{
    // The extension is recognized in capitals too, and notes.txt is ignored because it is no
    // drawing. The title loses the leading "01_".
    const auto components =
        reconcileComponents({}, {"01_Wspornik.STEP", "01_Wspornik.pdf", "notes.txt"}, context());
    expectComponents(components, {{"", "01_Wspornik.pdf", "01_Wspornik.STEP", "Wspornik"}});
    EXPECT_EQ(components[0].status, kComponentDraft);
    EXPECT_EQ(components[0].createdAt, "2025-01-01T12:00:00.000Z");
}

TEST(Reconcile, ExistingComponentsKeepTheirPricingAsFilesComeAndGo)
{
    const std::vector<OfferComponent> existing = {priced("A", "a.pdf"), priced("B", "b.pdf")};

    // A STEP file added beside b.pdf becomes B's model.
    const auto added = reconcileComponents(existing, {"a.pdf", "b.pdf", "b.step"}, context());
    // B keeps its id and title and only gains the model; its pricing is checked field by field
    // below.
    expectComponents(added, {{"A", "a.pdf", std::nullopt, "Część A"}, {"B", "b.pdf", "b.step", "Część B"}});
    EXPECT_EQ(added[1].quantity, 7);
    EXPECT_EQ(added[1].otherCosts, existing[1].otherCosts);
    EXPECT_EQ(added[1].status, kComponentQuoted);

    // b.pdf deleted while b.step remains: B becomes a STEP-only component.
    const auto stepOnly = reconcileComponents(added, {"a.pdf", "b.step"}, context());
    // The STEP file moves into the pdf field and stepFile is emptied: the pdf field holds the main
    // drawing, whichever kind that is.
    expectComponents(stepOnly,
                     {{"A", "a.pdf", std::nullopt, "Część A"}, {"B", "b.step", std::nullopt, "Część B"}});
    EXPECT_EQ(stepOnly[1].otherCosts, existing[1].otherCosts);

    // The PDF comes back: B pairs again, found under its STEP file.
    const auto back = reconcileComponents(stepOnly, {"b.pdf", "a.pdf", "b.step"}, context());
    // The files were listed with b.pdf first, but the result is ordered by base name.
    expectComponents(back, {{"A", "a.pdf", std::nullopt, "Część A"}, {"B", "b.pdf", "b.step", "Część B"}});

    // A component whose only drawing is gone is dropped with its pricing.
    expectComponents(reconcileComponents(back, {"b.step"}, context()),
                     {{"B", "b.step", std::nullopt, "Część B"}});
    // With no files left, no components remain.
    EXPECT_TRUE(reconcileComponents(back, {}, context()).empty());
}

TEST(Reconcile, PdfMatchWinsOverStepMatch)
{
    // X is indexed under x.step, Y under x.pdf: the group x takes Y.
    const std::vector<OfferComponent> existing = {priced("X", "old.pdf", "x.step"), priced("Y", "x.pdf")};
    // X is dropped: old.pdf is not in the list, and its STEP file now belongs to Y.
    expectComponents(reconcileComponents(existing, {"x.pdf", "x.step"}, context()),
                     {{"Y", "x.pdf", "x.step", "Część Y"}});
}

// Both results carry the id X, so ids need not be unique after a component's files have been split
// between base names.
TEST(Reconcile, AComponentClaimedByTwoGroupsGivesBothItsData)
{
    // X's PDF is now alone in group a and its STEP file alone in group b.
    expectComponents(reconcileComponents({priced("X", "a.pdf", "b.step")}, {"a.pdf", "b.step"}, context()),
                     {{"X", "a.pdf", std::nullopt, "Część X"}, {"X", "b.step", std::nullopt, "Część X"}});
}

TEST(Reconcile, LaterFilesAndComponentsWinTies)
{
    // Two PDFs of one base name cannot occur on a case-sensitive listing, but two STEP kinds can.
    expectComponents(reconcileComponents({}, {"p.pdf", "p.stp", "p.step"}, context()),
                     {{"", "p.pdf", "p.step", "p"}});
    // Both refer to the same PDF. The later one replaces the earlier in the lookup, and FIRST
    // vanishes with its pricing.
    const std::vector<OfferComponent> twins = {priced("FIRST", "p.pdf"), priced("SECOND", "p.pdf")};
    expectComponents(reconcileComponents(twins, {"p.pdf"}, context()),
                     {{"SECOND", "p.pdf", std::nullopt, "Część SECOND"}});
}

// Renaming a file only in letter case makes it a different drawing: the old component is not found
// and a new one is created, without the old pricing.
TEST(Reconcile, MatchingIsExactInLetterCase)
{
    const auto components = reconcileComponents({priced("A", "a.pdf")}, {"A.PDF"}, context());
    expectComponents(components, {{"", "A.PDF", std::nullopt, "A"}});
    EXPECT_NE(components[0].id, "A");
}

TEST(Reconcile, BaseNamesInPolishOrderAndPositionsForUntitledDrawings)
{
    // Digits sort as text, so "10_x" and "12_" come before "2_y". Where nothing is left of a name
    // once its number and underscore are removed, the title is the position in the sorted result,
    // counted from 1: "12_" is third and becomes "Komponent 3".
    expectComponents(reconcileComponents({}, {"2_y.pdf", "10_x.pdf", "_.pdf", "12_.step"}, context()),
                     {{"", "_.pdf", std::nullopt, "Komponent 1"}, // punctuation before digits
                      {"", "10_x.pdf", std::nullopt, "x"},
                      {"", "12_.step", std::nullopt, "Komponent 3"},
                      {"", "2_y.pdf", std::nullopt, "y"}});

    // Polish order: ą between a and b, ł after l.
    expectComponents(
        reconcileComponents({}, {"b.pdf", "ł.pdf", "ą.pdf", "m.pdf", "a.pdf", "l.pdf"}, context()),
        {{"", "a.pdf", std::nullopt, "a"},
         {"", "ą.pdf", std::nullopt, "ą"},
         {"", "b.pdf", std::nullopt, "b"},
         {"", "l.pdf", std::nullopt, "l"},
         {"", "ł.pdf", std::nullopt, "ł"},
         {"", "m.pdf", std::nullopt, "m"}});
}

TEST(Reconcile, NewComponentDefaults)
{
    OfferContext ctx = context();
    // Set to values of its own so that the expected document shows them arriving in the commercial
    // part.
    ctx.defaultMarginPct = 30;
    ctx.baseCurrency = "EUR";
    // A lone STEP file, so it is expected under "pdf" and there is no "stepFile" key.
    const auto components = reconcileComponents({}, {"wałek.stp"}, ctx);
    ASSERT_EQ(components.size(), 1u);
    // The ids are all alike because the fixed source yields the same one for the component, its
    // machining step and its services. A new component starts with one unnamed machining step and
    // a set of services that are switched off.
    const Json expected = Json::parse(R"({
      "id": "M5DUHS00I", "pdf": "wałek.stp", "title": "wałek", "quantity": 1,
      "material": {"name": "", "shape": "block", "length": 0, "width": 0, "height": 0, "diameter": 0,
                   "density": 0, "pricePerKg": 18, "scrapFactor": 0},
      "machining": [{"id": "M5DUHS00I", "name": "", "setupTimeMin": 0, "programmingTimeMin": 0,
                     "runTimeMinPerPart": 0, "programmingRate": 150, "setupRate": 140, "millRate": 180,
                     "fineToleranceFactor": 1, "complexityFactor": 1}],
      "postProcessing": [
        {"id": "M5DUHS00I", "name": "Hartowanie", "costPerPart": 0, "costFlat": 0, "enabled": false},
        {"id": "M5DUHS00I", "name": "Anodowanie", "costPerPart": 0, "costFlat": 0, "enabled": false},
        {"id": "M5DUHS00I", "name": "Cynkowanie", "costPerPart": 0, "costFlat": 0, "enabled": false},
        {"id": "M5DUHS00I", "name": "Malowanie proszkowe", "costPerPart": 0, "costFlat": 0, "enabled": false}],
      "otherCosts": [],
      "commercial": {"marginPct": 30, "shippingFlat": 0, "currency": "EUR"},
      "status": "draft", "createdAt": "2025-01-01T12:00:00.000Z", "updatedAt": "2025-01-01T12:00:00.000Z"
    })");
    // Compares the written text, so the way numbers and keys are put into the document is checked
    // along with the values.
    EXPECT_EQ(toDocumentText(components[0].toJson()), toDocumentText(expected));
}

TEST(Reconcile, ThePrintedOfferIsNoComponent)
{
    Offer offer;
    offer.number = "OF-2025-0003";
    offer.components = {priced("A", "a.pdf")};
    // The offer's own document is recognized by its number, so printing into the folder does not
    // add a component at the next reconciliation. In the other document's title the hyphens turn
    // into spaces.
    const Offer reconciled = withReconciledComponents(
        offer, {"Oferta-OF-2025-0003.pdf", "a.pdf", "Oferta-OF-2025-0002.pdf"}, context());
    // Only the offer's own document is passed over; another offer's document is an ordinary drawing.
    expectComponents(reconciled.components,
                     {{"A", "a.pdf", std::nullopt, "Część A"},
                      {"", "Oferta-OF-2025-0002.pdf", std::nullopt, "Oferta OF 2025 0002"}});
}
