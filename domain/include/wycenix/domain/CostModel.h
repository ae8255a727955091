#pragma once

#include "wycenix/domain/OfferComponent.h"

namespace wycenix {

// What one component costs, in the base currency; money per piece unless the name says total.
// Every field is rounded once, from unrounded intermediate values.
struct CostBreakdown {
    double stockVolumeCm3 = 0; // with the allowance; 2 decimals
    double stockMassKg = 0;    // 3 decimals
    double materialCostPerPart = 0;
    double machiningCostPerPart = 0;
    double setupCostPerPart = 0;
    double programmingCostPerPart = 0;
    double postProcessingPerPart = 0;
    double otherCostsPerPart = 0;
    double shippingPerPart = 0; // always 0: transport is priced once per offer
    double costPerPart = 0;
    double marginPerPart = 0;
    double unitPrice = 0;
    double totalPrice = 0;
    double totalCost = 0;
    double totalMargin = 0;

    bool operator==(const CostBreakdown&) const = default;
};

// Prices a component from its quantity, material, machining steps, enabled external services, other
// costs and margin. Never fails: values that are not finite count as 0, and no result is NaN or
// infinite. Allocates nothing.
CostBreakdown computeComponentCost(const OfferComponent& component);

} // namespace wycenix
