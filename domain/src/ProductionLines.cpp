/*
 * Turns the quoted components of an offer into a production order and tracks the state of its
 * lines. Each line is a copy of the component's data, so later edits to the offer do not reach it.
 * The order and its lines start with one shared timestamp, and status changes go through
 * withLineStatus, which also extends the line's history.
 */
#include "wycenix/domain/ProductionLines.h"

#include "wycenix/domain/NumberFormat.h"

#include <algorithm>

namespace wycenix {
namespace {

constexpr const char* kTimes = "\u00D7";
constexpr const char* kDiameter = "\u2300";

// The catalogue's current name wins over the one held in the item, which serves only when the
// catalogue has no entry with that id.
std::string serviceName(const PostProcessingItem& item, const std::vector<CatalogService>& services)
{
    const auto entry = std::find_if(services.begin(), services.end(),
                                    [&item](const CatalogService& service) { return service.id == item.id; });
    return entry != services.end() ? entry->name : item.name;
}

ProductionItem productionLine(const OfferComponent& component, const std::vector<CatalogService>& services,
                              const StatusChange& queued, const Sources& sources)
{
    ProductionItem line;
    // The line gets an id of its own; sourceComponentId is what links it back to the offer's
    // component.
    line.id = newId(sources);
    line.sourceComponentId = component.id;
    line.title = component.title;
    line.quantity = component.quantity;
    line.materialName = component.material.name;
    line.materialSummary = materialSummary(component.material);
    for (const MachiningStep& step : component.machining) {
        if (!step.name.empty())
            line.operations.push_back(step.name);
    }
    for (const PostProcessingItem& item : component.postProcessing) {
        // Disabled items stay in the offer but are not work to be ordered.
        if (!item.enabled)
            continue;
        std::string name = serviceName(item, services);
        // A catalogue entry may itself have an empty name, so the check comes after the lookup.
        if (!name.empty())
            line.externalServices.push_back(std::move(name));
    }
    line.pdf = component.pdf;
    line.stepFile = component.stepFile;
    line.status = kProductionQueued;
    line.statusHistory = {queued};
    return line;
}

} // namespace

// A round of diameter 40 and length 120 gives the diameter sign, 40, ×, 120 and "mm"; other shapes
// give length × width × height. With both length and diameter zero the result is empty, whatever
// the width and height.
std::string materialSummary(const MaterialSpec& material)
{
    if (material.length == 0 && material.diameter == 0)
        return "";
    if (material.shape == "round")
        return kDiameter + formatNumber(material.diameter) + kTimes + formatNumber(material.length) + " mm";
    return formatNumber(material.length) + kTimes + formatNumber(material.width) + kTimes +
           formatNumber(material.height) + " mm";
}

// Must select components by the same test as productionOrderFromOffer, or the files listed would
// not match the order's lines. The pdf member can hold a STEP file's name when the drawing has no
// PDF, so the names are not all PDFs.
std::vector<std::string> productionDrawingNames(const Offer& offer)
{
    std::vector<std::string> names;
    for (const OfferComponent& component : offer.components) {
        if (component.status != kComponentQuoted)
            continue;
        names.push_back(component.pdf);
        if (component.stepFile)
            names.push_back(*component.stepFile);
    }
    return names;
}

ProductionOrder productionOrderFromOffer(const Offer& offer, const std::string& number,
                                         const std::vector<CatalogService>& services, const Sources& sources,
                                         const std::string& activeUserName)
{
    // The time is read once, so createdAt and the first history entry of every line are equal.
    const std::string at = nowIso(sources);
    const StatusChange queued{kProductionQueued, at, activeUserName};
    ProductionOrder order;
    order.id = newId(sources);
    // The order's number doubles as its folder name.
    order.number = number;
    order.folder = number;
    order.offerId = offer.id;
    order.offerNumber = offer.number;
    order.clientId = offer.clientId;
    for (const OfferComponent& component : offer.components) {
        if (component.status == kComponentQuoted)
            order.components.push_back(productionLine(component, services, queued, sources));
    }
    order.createdAt = at;
    order.createdBy = activeUserName;
    return order;
}

// Works on its own copy and returns it; the caller has to keep the result. An unknown line id
// returns the order unchanged, while setting the status a line already has still adds a history
// entry.
ProductionOrder withLineStatus(ProductionOrder order, const std::string& lineId, const std::string& status,
                               const Sources& sources, const std::string& activeUserName)
{
    for (ProductionItem& line : order.components) {
        if (line.id == lineId) {
            line.status = status;
            line.statusHistory.push_back(StatusChange{status, nowIso(sources), activeUserName});
        }
    }
    return order;
}

// Returns finished lines and all lines. An order without lines gives 0 of 0, which a caller must
// allow for before dividing.
Progress progress(const ProductionOrder& order)
{
    const auto done =
        std::count_if(order.components.begin(), order.components.end(),
                      [](const ProductionItem& line) { return line.status == kProductionDone; });
    return Progress{static_cast<int>(done), static_cast<int>(order.components.size())};
}

} // namespace wycenix
