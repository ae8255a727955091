#pragma once

#include "wycenix/domain/CatalogEntries.h"
#include "wycenix/domain/Identifiers.h"
#include "wycenix/domain/Offer.h"
#include "wycenix/domain/ProductionOrder.h"

#include <string>
#include <vector>

namespace wycenix {

// The stock size of a material as one text, numbers in the Polish style with at most two decimals:
// "⌀25×120 mm" for round bar, "100×50,5×20 mm" for block stock, "" when length and diameter are
// both 0.
std::string materialSummary(const MaterialSpec& material);

// The drawings an order made from `offer` copies into its folder: of every quoted component, in
// the offer's order, its main drawing and then its STEP model.
std::vector<std::string> productionDrawingNames(const Offer& offer);

// A new order numbered `number` (its folder of the same name) with one queued line per quoted
// component of `offer`. External services are named after the catalog entry of the same id, else
// by their own name.
ProductionOrder productionOrderFromOffer(const Offer& offer, const std::string& number,
                                         const std::vector<CatalogService>& services, const Sources& sources,
                                         const std::string& activeUserName);

// The order with the line `lineId` given `status`, its history one entry longer (even when the
// status is the same); an order without such a line comes back unchanged.
ProductionOrder withLineStatus(ProductionOrder order, const std::string& lineId, const std::string& status,
                               const Sources& sources, const std::string& activeUserName);

// How far an order is: lines done out of all lines.
struct Progress {
    int done = 0;
    int total = 0;

    bool complete() const { return total > 0 && done == total; }
    bool operator==(const Progress&) const = default;
};

Progress progress(const ProductionOrder& order);

} // namespace wycenix
