/*
 * Checks the edits made to a stored component: merging a JSON patch, adding a machining step and
 * putting a changed component back into its offer. The edits return new values and can come back
 * empty, so tests look at the outcome before reading the component. Time is supplied through a
 * fixed Sources object, which makes the stamped update time predictable.
 */
#include "wycenix/domain/ComponentEdits.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace wycenix {
namespace {

// The first argument is a time in milliseconds since 1970, namely noon UTC on 1 January 2025. That
// is the updatedAt text expected after a patch.
Sources fixed()
{
    return Sources::fixed(1735732800000, 0.25);
}

// A component with material, one step and measured figures already filled in, so a test can tell
// what a patch keeps, replaces or drops. Its status is left unset, which lets the quoted status
// after a patch be seen as the patch's own effect.
OfferComponent measuredBlock()
{
    OfferComponent component;
    component.id = "C1";
    component.pdf = "a.pdf";
    component.title = "a";
    component.material.name = "Stal C45";
    component.material.length = 100;
    component.material.width = 40;
    component.material.density = 7.85;
    component.material.pricePerKg = 9;
    MachiningStep step;
    step.id = "S1";
    step.name = "Frezowanie 3-osiowe";
    step.millRate = 180;
    component.machining = {step};
    component.stepNetVolumeCm3 = 12;
    component.stepNetSurfaceAreaCm2 = 30;
    component.stepNetMassKg = 0.094;
    return component;
}

TEST(ComponentPatch, MergesObjectsKeyByKeyAndReplacesLists)
{
    const AppSettings settings = defaultSettings();
    const OfferComponent stored = measuredBlock();
    struct Case {
        const char* what;
        const char* patch;
        // Each row carries its own check because the rows look at different fields of the result.
        std::function<void(const OfferComponent&)> check;
    };
    const Case cases[] = {
        {"a nested key merges, the others stay", R"({"material": {"width": 55}})",
         [](const OfferComponent& c) {
             EXPECT_EQ(c.material.width, 55);
             EXPECT_EQ(c.material.length, 100);
             EXPECT_EQ(c.material.pricePerKg, 9) << "no name given: no catalog price";
             EXPECT_FALSE(c.stepNetVolumeCm3) << "any material patch drops the measured figures";
         }},
        {"null removes a member, which reads as its default", R"({"material": {"name": null}})",
         [](const OfferComponent& c) { EXPECT_EQ(c.material.name, ""); }},
        {"a catalog name fills what the patch does not give",
         R"({"material": {"name": "Aluminium 6061", "density": 2.8}})",
         [](const OfferComponent& c) {
             // The stored price was 9, so 18 comes from the catalog entry for the new name. The
             // density of 2.8 is given in the patch and therefore wins over the catalog.
             EXPECT_EQ(c.material.pricePerKg, 18);
             EXPECT_EQ(c.material.density, 2.8);
         }},
        {"a list is replaced whole; a step keeps the id it gives",
         R"({"machining": [{"id": "S9", "name": "X"}]})",
         [](const OfferComponent& c) {
             ASSERT_EQ(c.machining.size(), 1u);
             EXPECT_EQ(c.machining[0].id, "S9");
             // The stored step had a mill rate of 180. Reading 0 here shows that the new step
             // starts from defaults and inherits nothing from the step it replaces.
             EXPECT_EQ(c.machining[0].millRate, 0);
         }},
        {"no pricing change still quotes", R"({})",
         [](const OfferComponent& c) {
             // Even an empty patch sets the status and the update time. The measured figures
             // survive because the material was not touched.
             EXPECT_EQ(c.status, kComponentQuoted);
             EXPECT_EQ(c.updatedAt, "2025-01-01T12:00:00.000Z");
             EXPECT_TRUE(c.stepNetVolumeCm3);
         }},
        {"null for a key the component lacks changes nothing", R"({"aiSummary": null})",
         [](const OfferComponent& c) { EXPECT_FALSE(c.aiSummary); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ComponentPatchOutcome outcome =
            patchedComponent(stored, Json::parse(c.patch), settings, fixed());
        // A refused patch leaves the component empty, so the refusal text is printed and the test
        // ends before the dereference.
        ASSERT_TRUE(outcome.component) << outcome.refusal;
        c.check(*outcome.component);
    }
}

TEST(ComponentPatch, RefusesNumbersThatAreNotFiniteAmounts)
{
    Json patch = Json::object();
    // JSON text has no way to write infinity, so this patch is built in code and not parsed like
    // those above.
    patch["quantity"] = std::numeric_limits<double>::infinity();
    const ComponentPatchOutcome outcome =
        patchedComponent(measuredBlock(), patch, defaultSettings(), fixed());
    EXPECT_FALSE(outcome.component);
    EXPECT_EQ(outcome.refusal, "„quantity” musi być skończoną liczbą.");
}

TEST(ComponentEdits, NewStepsTakeTheFirstStepsRatesOrTheDefaults)
{
    OfferComponent component = measuredBlock();
    // 95 differs from the default setup rate of 140, so finding it in the new step shows that it
    // was taken from the first step. The name and the run time of 10 are the new step's own.
    component.machining[0].setupRate = 95;
    const OfferComponent added = withStepAdded(component, fixed());
    ASSERT_EQ(added.machining.size(), 2u);
    EXPECT_EQ(added.machining[1].name, "Nowa operacja");
    EXPECT_EQ(added.machining[1].runTimeMinPerPart, 10);
    EXPECT_EQ(added.machining[1].setupRate, 95);
    EXPECT_EQ(added.machining[1].millRate, 180);

    // With no step to copy from, the rates fall back to defaults, and both factors start at 1,
    // which leaves the running time unscaled.
    component.machining.clear();
    const MachiningStep first = withStepAdded(component, fixed()).machining.at(0);
    EXPECT_EQ(first.programmingRate, 150);
    EXPECT_EQ(first.setupRate, 140);
    EXPECT_EQ(first.millRate, 180);
    EXPECT_EQ(first.fineToleranceFactor, 1);
    EXPECT_EQ(first.complexityFactor, 1);
}

TEST(ComponentEdits, AReplacedComponentIsPutOnlyWhereItStillIs)
{
    Offer offer;
    offer.components = {measuredBlock()};
    OfferComponent changed = measuredBlock();
    changed.quantity = 8;
    const auto replaced = withComponentReplaced(offer, changed);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->components[0].quantity, 8);

    // The match is made by id. With no such component in the offer the result is empty, and
    // nothing is appended.
    changed.id = "gone";
    EXPECT_FALSE(withComponentReplaced(offer, changed));
}

} // namespace
} // namespace wycenix
