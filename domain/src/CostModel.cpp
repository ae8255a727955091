/*
 * Prices one component, both per piece and for the whole batch. The stock volume with its scrap
 * allowance gives the mass and so the material cost; machining, services and other costs are added
 * to it, and setup, programming and flat charges are spread over the quantity. The margin then
 * goes on top of that cost. Sums run at full precision and are rounded when the result is filled
 * in, so the rounded parts need not add up exactly to the rounded cost.
 */
#include "wycenix/domain/CostModel.h"

#include "wycenix/domain/Rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wycenix {
namespace {

// A factor of 0 (or none at all) leaves the cost as it is.
double factor(double value)
{
    const double f = finiteOrZero(value);
    return f == 0 ? 1 : f;
}

// A quantity of zero counts as 1 and anything below 1 is raised to 1, so dividing flat charges by
// it can neither hit zero nor turn them negative. Fractions above 1 stay: 2.5 is used as 2.5.
double batchQuantity(double quantity)
{
    const double q = finiteOrZero(quantity);
    return std::max(1.0, q == 0 ? 1 : q);
}

double stockVolumeMm3(const MaterialSpec& m)
{
    if (m.shape == "round") {
        const double radius = finiteOrZero(m.diameter) / 2;
        return std::numbers::pi * (radius * radius) * finiteOrZero(m.length);
    }
    return finiteOrZero(m.length) * finiteOrZero(m.width) * finiteOrZero(m.height);
}

} // namespace

CostBreakdown computeComponentCost(const OfferComponent& component)
{
    const double q = batchQuantity(component.quantity);
    const MaterialSpec& material = component.material;

    // The scrap factor is a percentage: a block of 100 × 50 × 20 mm with 10 % scrap gives 100000 ×
    // 1.1 / 1000 = 110 cm³, and at density 2.7 that is 0.297 kg.
    const double allowance = 1 + finiteOrZero(material.scrapFactor) / 100;
    const double volumeCm3 = stockVolumeMm3(material) * allowance / 1000;
    const double massKg = volumeCm3 * finiteOrZero(material.density) / 1000;
    const double materialCost = massKg * finiteOrZero(material.pricePerKg);

    double machining = 0;
    double setup = 0;
    double programming = 0;
    for (const MachiningStep& step : component.machining) {
        const double runFactor = factor(step.fineToleranceFactor) * factor(step.complexityFactor);
        // Rates are per hour and times in minutes, hence the 60: 6 minutes at 150 cost 15 per
        // part. The two factors scale this running time alone, not setup or programming.
        machining += finiteOrZero(step.runTimeMinPerPart) * (finiteOrZero(step.millRate) / 60) * runFactor;
        setup += finiteOrZero(step.setupTimeMin) * (finiteOrZero(step.setupRate) / 60) / q;
        programming += finiteOrZero(step.programmingTimeMin) * (finiteOrZero(step.programmingRate) / 60) / q;
    }

    double servicesPerPart = 0;
    double servicesFlat = 0;
    for (const PostProcessingItem& item : component.postProcessing) {
        if (item.enabled) {
            servicesPerPart += finiteOrZero(item.costPerPart);
            servicesFlat += finiteOrZero(item.costFlat);
        }
    }
    const double services = servicesPerPart + servicesFlat / q;

    double otherPerPart = 0;
    double otherFlat = 0;
    for (const OtherCost& cost : component.otherCosts) {
        otherPerPart += finiteOrZero(cost.costPerPart);
        otherFlat += finiteOrZero(cost.costFlat);
    }
    const double other = otherPerPart + otherFlat / q;

    const double cost = materialCost + machining + setup + programming + services + other;
    // The margin is a markup on cost, not a share of the price: 20 % on a cost of 100 gives a
    // price of 120.
    const double margin = cost * finiteOrZero(component.commercial.marginPct) / 100;
    const double unitPrice = cost + margin;

    CostBreakdown result;
    result.stockVolumeCm3 = roundTo(volumeCm3, 2);
    result.stockMassKg = roundTo(massKg, 3);
    result.materialCostPerPart = roundTo(materialCost);
    result.machiningCostPerPart = roundTo(machining);
    result.setupCostPerPart = roundTo(setup);
    result.programmingCostPerPart = roundTo(programming);
    result.postProcessingPerPart = roundTo(services);
    result.otherCostsPerPart = roundTo(other);
    result.shippingPerPart = 0;
    result.costPerPart = roundTo(cost);
    result.marginPerPart = roundTo(margin);
    result.unitPrice = roundTo(unitPrice);
    // Totals multiply the unrounded per-piece values; starting from the rounded ones would
    // multiply the rounding error by the quantity.
    result.totalPrice = roundTo(unitPrice * q);
    result.totalCost = roundTo(cost * q);
    result.totalMargin = roundTo(margin * q);
    return result;
}

} // namespace wycenix
