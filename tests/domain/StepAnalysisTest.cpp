/*
 * Checks how applyStepAnalysis lays a measured STEP model over an offer component. It returns a
 * changed copy: the stock shape and the dimensions belonging to that shape come from the guess,
 * the net figures from the measurement, and name and price stay.
 */
#include "wycenix/domain/StepAnalysis.h"

#include <gtest/gtest.h>

using namespace wycenix;

namespace {

// The dimensions 1 to 4 all differ, so a side that was overwritten or swapped by mistake shows up.
OfferComponent aluminiumPart()
{
    OfferComponent component;
    component.material.name = "Aluminium 6082";
    component.material.shape = "block";
    component.material.length = 1;
    component.material.width = 2;
    component.material.height = 3;
    component.material.diameter = 4;
    component.material.density = 2.7;
    component.material.pricePerKg = 25;
    return component;
}

} // namespace

TEST(ApplyStepAnalysis, RoundGuessKeepsTheBlockSidesAndBlockGuessKeepsTheDiameter)
{
    // The guess carries 0 for width and height, yet the part's own 2 and 3 must survive.
    StepAnalysis round{{40, 40, 120}, {"round", 120, 0, 0, 40}, 150.8, 201.06};
    const OfferComponent bar = applyStepAnalysis(aluminiumPart(), round);
    EXPECT_EQ(bar.material.shape, "round");
    EXPECT_EQ(bar.material.length, 120);
    EXPECT_EQ(bar.material.diameter, 40);
    EXPECT_EQ(bar.material.width, 2);
    EXPECT_EQ(bar.material.height, 3);
    EXPECT_EQ(bar.material.name, "Aluminium 6082");
    EXPECT_EQ(bar.material.pricePerKg, 25);
    EXPECT_EQ(bar.stepNetVolumeCm3, 150.8);
    EXPECT_EQ(bar.stepNetSurfaceAreaCm2, 201.06);
    EXPECT_EQ(bar.stepNetMassKg, 0.407); // 150.8 × 2.7 / 1000 = 0.40716

    StepAnalysis block{{20, 100, 50}, {"block", 100, 50, 20, 0}, 100, 34};
    const OfferComponent plate = applyStepAnalysis(aluminiumPart(), block);
    EXPECT_EQ(plate.material.shape, "block");
    EXPECT_EQ(plate.material.length, 100);
    EXPECT_EQ(plate.material.width, 50);
    EXPECT_EQ(plate.material.height, 20);
    EXPECT_EQ(plate.material.diameter, 4);
}

TEST(ApplyStepAnalysis, NoDensityGivesNoMassAndTheInputStaysAsItWas)
{
    OfferComponent unpriced = aluminiumPart();
    unpriced.material.density = 0;
    const OfferComponent measured =
        applyStepAnalysis(unpriced, {{10, 10, 10}, {"block", 10, 10, 10, 0}, 1, 6});
    // A density of 0 gives a mass of 0 even though the volume is known.
    EXPECT_EQ(measured.stepNetMassKg, 0);
    EXPECT_FALSE(unpriced.stepNetVolumeCm3.has_value());
    EXPECT_EQ(unpriced.material.length, 1);
}
