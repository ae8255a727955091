/*
 * Converts an offer component and its commercial terms to and from JSON, each through its own
 * constant table. The component's table takes in material and commercial terms as nested records,
 * and the steps, services and other costs as lists of records.
 */
#include "wycenix/domain/OfferComponent.h"

#include "wycenix/domain/JsonFields.h"

namespace wycenix {
namespace {

using namespace fields;

// These keys sit inside the component's "commercial" record, so the currency and shipping here are
// separate from the offer's own members of the same names.
constexpr auto kCommercialFields =
    table(number("marginPct", &Commercial::marginPct), number("shippingFlat", &Commercial::shippingFlat),
          text("currency", &Commercial::currency));

// Optional members use whenHeld here, whereas the offer's table uses orNull. When an offer is
// parsed, migrateComponent has already made "machining" and "otherCosts" arrays before this table
// reads them. The extra quantity of 1 and draft status agree with newComponent.
constexpr auto kFields = table(
    text("id", &OfferComponent::id), text("pdf", &OfferComponent::pdf),
    whenHeld<Text>("stepFile", &OfferComponent::stepFile), text("title", &OfferComponent::title),
    number("quantity", &OfferComponent::quantity, 1), nested("material", &OfferComponent::material),
    records("machining", &OfferComponent::machining),
    records("postProcessing", &OfferComponent::postProcessing),
    records("otherCosts", &OfferComponent::otherCosts), nested("commercial", &OfferComponent::commercial),
    text("status", &OfferComponent::status, kComponentDraft), text("createdAt", &OfferComponent::createdAt),
    text("updatedAt", &OfferComponent::updatedAt),
    whenHeld<Number>("stepNetVolumeCm3", &OfferComponent::stepNetVolumeCm3),
    whenHeld<Number>("stepNetSurfaceAreaCm2", &OfferComponent::stepNetSurfaceAreaCm2),
    whenHeld<Number>("stepNetMassKg", &OfferComponent::stepNetMassKg),
    whenHeld<Text>("aiSummary", &OfferComponent::aiSummary),
    whenHeld<Nested<AiFilled>>("aiFilled", &OfferComponent::aiFilled),
    whenHeld<Nested<AiUnmatched>>("aiUnmatched", &OfferComponent::aiUnmatched));

} // namespace

Commercial Commercial::fromJson(const Json& stored)
{
    return kCommercialFields.read(stored);
}

Json Commercial::toJson() const
{
    return kCommercialFields.write(*this);
}

OfferComponent OfferComponent::fromJson(const Json& stored)
{
    return kFields.read(stored);
}

Json OfferComponent::toJson() const
{
    return kFields.write(*this);
}

} // namespace wycenix
