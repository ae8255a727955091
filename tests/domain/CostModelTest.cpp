/*
 * Pins down the arithmetic that turns a component into a cost breakdown: stock material,
 * machining, setup and programming, services, other costs and margin. Per-part amounts add up to
 * the cost, the margin is put on top, and the line totals multiply by quantity. Inputs that are
 * not usable numbers count as zero, so one bad field cannot spoil the rest. Results come out
 * rounded, which is why most expectations compare doubles exactly.
 */
#include "wycenix/domain/CostModel.h"

#include "wycenix/domain/NewComponent.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace wycenix;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Sets a quantity of 1, so flat costs and times charged once per batch appear undivided unless a
// test changes it.
OfferComponent emptyComponent()
{
    OfferComponent component;
    component.quantity = 1;
    return component;
}

// Run time is in minutes and the rate is per hour, so step(10, 180) costs 10 / 60 * 180 = 30.
// Factors of 1 leave that unchanged.
MachiningStep step(double run, double millRate, double fine = 1, double complexity = 1)
{
    MachiningStep s;
    s.runTimeMinPerPart = run;
    s.millRate = millRate;
    s.fineToleranceFactor = fine;
    s.complexityFactor = complexity;
    return s;
}

// Every field of the breakdown, so a test shows the whole result at once.
std::vector<double> fields(const CostBreakdown& b)
{
    return {b.stockVolumeCm3,
            b.stockMassKg,
            b.materialCostPerPart,
            b.machiningCostPerPart,
            b.setupCostPerPart,
            b.programmingCostPerPart,
            b.postProcessingPerPart,
            b.otherCostsPerPart,
            b.shippingPerPart,
            b.costPerPart,
            b.marginPerPart,
            b.unitPrice,
            b.totalPrice,
            b.totalCost,
            b.totalMargin};
}

} // namespace

TEST(CostModel, NewComponentCostsNothing)
{
    // Checks the defaults of a freshly created component: none of them may bring in a cost before
    // someone fills in the figures.
    const OfferComponent component = newComponent("a.pdf", 1, std::nullopt, OfferContext{Sources::fixed(0)});
    for (const double value : fields(computeComponentCost(component)))
        EXPECT_EQ(value, 0);
}

TEST(CostModel, StockMaterial)
{
    OfferComponent block = emptyComponent();
    // 100 * 50 * 20 / 1000 gives 100 cm3, and 10 percent scrap makes it 110. At a density of 2.7
    // that weighs 110 * 2.7 / 1000 = 0.297 kg, and at 18 per kg it costs 5.346.
    block.material = MaterialSpec{.shape = "block",
                                  .length = 100,
                                  .width = 50,
                                  .height = 20,
                                  .density = 2.7,
                                  .pricePerKg = 18,
                                  .scrapFactor = 10};
    const CostBreakdown b = computeComponentCost(block);
    EXPECT_EQ(b.stockVolumeCm3, 110);
    EXPECT_EQ(b.stockMassKg, 0.297);
    EXPECT_EQ(b.materialCostPerPart, 5.35); // 5.346 before rounding

    OfferComponent round = emptyComponent();
    // A round bar uses diameter and length: pi * 20 * 20 * 100 / 1000 = 125.66. The width and
    // height of 999 are there to show that they are ignored.
    round.material = MaterialSpec{
        .shape = "round", .length = 100, .width = 999, .height = 999, .diameter = 40, .density = 7.85};
    EXPECT_EQ(computeComponentCost(round).stockVolumeCm3, 125.66);
    EXPECT_EQ(computeComponentCost(round).stockMassKg, 0.986);

    // Any shape other than "round" is stock of block shape.
    OfferComponent odd = block;
    odd.material.shape = "hexagon";
    EXPECT_EQ(computeComponentCost(odd).stockVolumeCm3, 110);
}

TEST(CostModel, FactorsActOnRunningTimeOnly)
{
    // The base is 10 minutes at 180 per hour, or 30. Both factors multiply it, so 1.2 and 1.5 give
    // 54. A factor of 0 counts as 1, so {2, 0} gives 60 and not 0.
    const struct {
        double fine, complexity, expected;
    } cases[] = {{1.2, 1.5, 54}, {0, 0, 30}, {1, 1, 30}, {2, 0, 60}};
    for (const auto& c : cases) {
        OfferComponent component = emptyComponent();
        MachiningStep s = step(10, 180, c.fine, c.complexity);
        // An hour of setup at 140 stays 140 in each case, whatever the factors are.
        s.setupTimeMin = 60;
        s.setupRate = 140;
        component.machining = {s};
        const CostBreakdown b = computeComponentCost(component);
        EXPECT_EQ(b.machiningCostPerPart, c.expected) << c.fine << " " << c.complexity;
        EXPECT_EQ(b.setupCostPerPart, 140);
    }
}

TEST(CostModel, SetupAndProgrammingSpreadOverTheQuantity)
{
    // One batch costs 140 for setup and 75 for programming, shared by the pieces. Quantities below
    // 1 and NaN count as 1, which also avoids dividing by zero. Fractions above 1 are used as they
    // are: 140 / 2.5 = 56.
    const struct {
        double quantity, setup, programming;
    } cases[] = {{10, 14, 7.5}, {0, 140, 75}, {-3, 140, 75}, {0.5, 140, 75}, {2.5, 56, 30}, {kNaN, 140, 75}};
    for (const auto& c : cases) {
        OfferComponent component = emptyComponent();
        component.quantity = c.quantity;
        MachiningStep s;
        s.setupTimeMin = 60;
        s.setupRate = 140;
        s.programmingTimeMin = 30;
        s.programmingRate = 150;
        // The second step is left at its defaults and must add nothing.
        component.machining = {s, MachiningStep{}};
        const CostBreakdown b = computeComponentCost(component);
        EXPECT_EQ(b.setupCostPerPart, c.setup) << c.quantity;
        EXPECT_EQ(b.programmingCostPerPart, c.programming) << c.quantity;
    }
}

TEST(CostModel, ServicesCountOnlyWhenEnabledOtherCostsAlways)
{
    OfferComponent component = emptyComponent();
    component.quantity = 10;
    // The disabled service would add 100 and is left out. The enabled one gives 5 + 50 / 10 = 10,
    // because flat amounts are spread over the quantity.
    component.postProcessing = {
        PostProcessingItem{.id = "svc1", .costPerPart = 100, .enabled = false},
        PostProcessingItem{.id = "svc6", .costPerPart = 5, .costFlat = 50, .enabled = true},
    };
    // 1 + 20 / 10 = 3 for the first cost and 0.5 for the second make 3.5. Other costs have no
    // switch to turn them off.
    component.otherCosts = {OtherCost{.name = "Inny koszt", .costPerPart = 1, .costFlat = 20},
                            OtherCost{.costPerPart = 0.5}};
    const CostBreakdown b = computeComponentCost(component);
    EXPECT_EQ(b.postProcessingPerPart, 10);
    EXPECT_EQ(b.otherCostsPerPart, 3.5);
    EXPECT_EQ(b.costPerPart, 13.5);
}

TEST(CostModel, MarginIsAMarkupOnCost)
{
    OfferComponent component = emptyComponent();
    component.otherCosts = {OtherCost{.costPerPart = 100}};
    // 25 percent is taken of the cost of 100, giving a price of 125. Taken as a share of the
    // price, it would have given 133.33.
    component.commercial.marginPct = 25;
    CostBreakdown b = computeComponentCost(component);
    EXPECT_EQ(b.marginPerPart, 25);
    EXPECT_EQ(b.unitPrice, 125);

    // The cost here is per part, so the unit figures stay the same and the totals triple: 300 cost
    // plus 75 margin is 375.
    component.quantity = 3;
    b = computeComponentCost(component);
    EXPECT_EQ(b.totalPrice, 375);
    EXPECT_EQ(b.totalCost, 300);
    EXPECT_EQ(b.totalMargin, 75);
    EXPECT_EQ(b.shippingPerPart, 0);
}

TEST(CostModel, LineTotalsComeFromUnroundedValues)
{
    // 1/3 per piece: the unit price rounds to 0.33, the line of 3 pieces to 1, not 0.99.
    OfferComponent component = emptyComponent();
    component.quantity = 3;
    component.otherCosts = {OtherCost{.costFlat = 1}};
    const CostBreakdown b = computeComponentCost(component);
    EXPECT_EQ(b.unitPrice, 0.33);
    EXPECT_EQ(b.totalPrice, 1);
}

TEST(CostModel, NonFiniteInputsCountAsZeroAndNothingComesOutNonFinite)
{
    // Each bad value cancels only its own share. The NaN length gives no stock volume, the step
    // with infinite run time adds 0, and the other step still gives 10 / 60 * 60 = 10. The NaN
    // margin adds nothing to the price.
    OfferComponent component = emptyComponent();
    component.material =
        MaterialSpec{.length = kNaN, .width = 50, .height = 20, .density = 2.7, .pricePerKg = 18};
    component.machining = {step(kInf, 180), step(10, 60)};
    component.commercial.marginPct = kNaN;
    CostBreakdown b = computeComponentCost(component);
    EXPECT_EQ(b.stockVolumeCm3, 0);
    EXPECT_EQ(b.machiningCostPerPart, 10);
    EXPECT_EQ(b.unitPrice, 10);

    // Finite inputs whose product overflows: the affected fields give 0, never NaN or infinity.
    component.material =
        MaterialSpec{.length = 1e200, .width = 1e200, .height = 1e200, .density = 1, .pricePerKg = 1};
    // Resets the margin to a finite value, so the overflow is the one thing under test. The
    // machining steps stay as they were and still yield 10.
    component.commercial.marginPct = 0;
    b = computeComponentCost(component);
    for (const double value : fields(b))
        EXPECT_TRUE(std::isfinite(value));
    EXPECT_EQ(b.stockVolumeCm3, 0);
    EXPECT_EQ(b.machiningCostPerPart, 10);
}

TEST(CostModel, TextInANumberFieldOfAStoredComponentCountsAsZero)
{
    // The quoted numbers are not converted. Length "100" reads as 0 and empties the volume, and
    // rate "180" reads as 0 and makes the step free. With no cost left, the 25 percent margin has
    // nothing to act on and the total is 0.
    const Json stored = {{"quantity", "5"},
                         {"material",
                          {{"shape", "block"},
                           {"length", "100"},
                           {"width", 50},
                           {"height", 20},
                           {"density", 2.7},
                           {"pricePerKg", 18}}},
                         {"machining", {{{"runTimeMinPerPart", 10}, {"millRate", "180"}}}},
                         {"commercial", {{"marginPct", 25}}}};
    const CostBreakdown b = computeComponentCost(OfferComponent::fromJson(stored));
    EXPECT_EQ(b.stockVolumeCm3, 0);
    EXPECT_EQ(b.machiningCostPerPart, 0);
    EXPECT_EQ(b.totalPrice, 0);
}
