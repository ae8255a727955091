/*
 * Exercises a batch run over an offer's components, from choosing targets to the closing message.
 * The batch holds component ids, while the offer is passed in afresh at each turn. A caller
 * alternates next() with one report on the component it returned: analysed, skipped, failed or
 * saveFailed. next() comes back empty when the ids run out or the run was cancelled, and
 * closingMessage() then sums up what was reported.
 */
#include "wycenix/domain/ComponentBatch.h"

#include <gtest/gtest.h>

using namespace wycenix;

namespace {

OfferComponent component(const std::string& id, const std::string& title, const std::string& pdf,
                         const char* status = kComponentDraft)
{
    OfferComponent c;
    c.id = id;
    c.title = title;
    c.pdf = pdf;
    c.status = status;
    return c;
}

// A quoted plate with its model, an untitled draft drawing and a draft model alone.
Offer offer()
{
    // Each component covers a different mix: A is quoted and has both drawing and model, B has a
    // drawing but no title, and C has an upper-case .STP model in its pdf field.
    Offer o;
    o.components = {component("A", "Płyta", "a.pdf", kComponentQuoted), component("B", "", "b.pdf"),
                    component("C", "Wałek", "c.STP")};
    o.components[0].stepFile = "a.step";
    return o;
}

TEST(ComponentBatchTest, TargetsAreTheUnquotedForTheAiAndEveryModelForTheMeasurement)
{
    // A is left out of pricing because it is already quoted, and B is left out of measuring
    // because it has no model. C counts for both, although it has no PDF drawing.
    EXPECT_EQ(batchTargets(offer(), BatchKind::AiPricing), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(batchTargets(offer(), BatchKind::StepBounds), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(pdfDrawingOf(offer().components[2]), "");
    EXPECT_EQ(stepModelOf(offer().components[2]), "c.STP");
    EXPECT_EQ(batchName(offer().components[1]), "b.pdf") << "no title: the file name";
}

TEST(ComponentBatchTest, ConfirmationCountsComponentsInPolish)
{
    EXPECT_EQ(aiBatchConfirmation(1),
              "Rysunki (i ewentualne modele 3D) 1 komponentu zostaną wysłane do analizy "
              "na serwer zewnętrzny, poza Twoją organizację. Czy na pewno chcesz "
              "kontynuować?");
    // The noun changes with the count: "1 komponentu" but "5 komponentów".
    EXPECT_NE(aiBatchConfirmation(5).find(" 5 komponentów zostaną"), std::string::npos);
}

TEST(ComponentBatchTest, ClosingMessagesListSkippedAndFailedComponentsElseTheCount)
{
    // What became of A ("Płyta"), B (no title) and C ("Wałek"): analysed, skipped or failed.
    const struct Case {
        // One letter per component in order: a for analysed, s for skipped, f for failed. With
        // "fsf" the skipped part comes first, then a blank line, then the errors joined by
        // semicolons. With "aaf" the two successes go unmentioned.
        BatchKind kind;
        std::string outcomes;
        std::string message;
    } cases[] = {
        {BatchKind::AiPricing, "aaa", "Przeanalizowano niewycenione komponenty (3)."},
        {BatchKind::AiPricing, "ssa", "Pominięto (brak rysunku PDF do analizy): Płyta, b.pdf."},
        {BatchKind::AiPricing, "faf", "Błędy: Płyta: za późno; Wałek: za późno."},
        {BatchKind::AiPricing, "fsf",
         "Pominięto (brak rysunku PDF do analizy): b.pdf.\n\nBłędy: Płyta: za późno; Wałek: za późno."},
        {BatchKind::StepBounds, "aaa", "Obliczono gabaryty ze STEP (3)."},
        {BatchKind::StepBounds, "aaf", "Błędy: Wałek: za późno."},
    };
    for (const Case& c : cases) {
        ComponentBatch batch(c.kind, {"A", "B", "C"});
        for (const char outcome : c.outcomes) {
            const auto next = batch.next(offer());
            // Stops the test before an empty result is dereferenced below.
            ASSERT_TRUE(next);
            if (outcome == 's')
                batch.skipped(*next);
            else if (outcome == 'f')
                batch.failed(*next, "za późno");
            else
                batch.analysed(*next);
        }
        EXPECT_FALSE(batch.next(offer()));
        EXPECT_EQ(batch.closingMessage(), c.message) << c.outcomes;
        // Skipped and failed components count as done too.
        EXPECT_EQ(batch.done(), 3u);
    }
    EXPECT_EQ(ComponentBatch(BatchKind::AiPricing, {}).title(), "Analiza AI — niewycenione komponenty");
    EXPECT_EQ(ComponentBatch(BatchKind::StepBounds, {}).title(),
              "Gabaryt z modelu 3D — wszystkie komponenty");
}

TEST(ComponentBatchTest, EachTurnTakesTheOfferAsItIsThenAndACancelOrAFailedSaveEndsTheRun)
{
    Offer o = offer();
    // No component of the offer has the id X, as if it had been deleted after the run was set up.
    ComponentBatch batch(BatchKind::AiPricing, {"B", "X", "C"});
    const auto first = batch.next(o);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, "B");
    o.components[2].title = "Wałek zmieniony";
    batch.analysed(*first);
    const auto second = batch.next(o);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->title, "Wałek zmieniony") << "a component gone meanwhile (X) is passed over";
    // B and the missing X are counted, but C is not yet, because it was handed out and nothing has
    // been reported on it.
    EXPECT_EQ(batch.done(), 2u);

    batch.saveFailed(*second, "brak miejsca");
    EXPECT_FALSE(batch.next(o));
    EXPECT_EQ(batch.closingMessage(), "Błędy: Wałek zmieniony: Nie udało się zapisać oferty: brak miejsca.");
    EXPECT_FALSE(batch.cancelled());

    // C is still waiting when the run is cancelled, so the empty next() comes from the cancel and
    // not from the list running out.
    ComponentBatch cancelled(BatchKind::AiPricing, {"B", "C"});
    ASSERT_TRUE(cancelled.next(o));
    cancelled.cancel();
    EXPECT_FALSE(cancelled.next(o));
    EXPECT_TRUE(cancelled.cancelled());
}

} // namespace
