/*
 * Puts the measurements of a STEP model into a copy of an offer component, leaving the original
 * unchanged.
 */
#include "wycenix/domain/StepAnalysis.h"

#include "wycenix/domain/Rounding.h"

namespace wycenix {

OfferComponent applyStepAnalysis(const OfferComponent& component, const StepAnalysis& analysis)
{
    OfferComponent measured = component;
    MaterialSpec& material = measured.material;
    material.shape = analysis.guess.shape;
    material.length = analysis.guess.length;
    // Only the guessed shape's own dimensions are replaced; the other shape's keep their earlier
    // values.
    if (analysis.guess.shape == "round") {
        material.diameter = analysis.guess.diameter;
    } else {
        material.width = analysis.guess.width;
        material.height = analysis.guess.height;
    }
    measured.stepNetVolumeCm3 = analysis.volumeCm3;
    measured.stepNetSurfaceAreaCm2 = analysis.surfaceAreaCm2;
    measured.stepNetMassKg = netMassKg(analysis.volumeCm3, material.density);
    return measured;
}

// Volume times density gives grams, hence the 1000: 100 cm3 at 7.85 is 0.785 kg.
double netMassKg(double volumeCm3, double density)
{
    return density != 0 ? round3(volumeCm3 * density / 1000) : 0.0;
}

} // namespace wycenix
