/*
 * Copies an offer into a new draft with its own id, number, folder and timestamps. Everything
 * starts from a full copy, after which the parts tied to the source's own life, such as history,
 * PDF time and production order, are replaced or cleared. Components go through a similar reset of
 * their own.
 */
#include "wycenix/domain/OfferDuplication.h"

#include "wycenix/domain/OfferCreation.h"

namespace wycenix {
namespace {

// Works on its own copy of the component. Prices and material carry over, while the status returns
// to draft even if the source was already quoted.
OfferComponent duplicatedComponent(OfferComponent component, const std::string& now, const Sources& sources)
{
    component.id = newId(sources);
    component.createdAt = now;
    component.updatedAt = now;
    component.status = kComponentDraft;
    for (MachiningStep& step : component.machining)
        step.id = shortRandomId(sources);
    for (OtherCost& cost : component.otherCosts)
        cost.id = shortRandomId(sources);
    return component;
}

} // namespace

Offer duplicatedOffer(const Offer& source, const DuplicateOptions& options, const std::string& number,
                      const OfferContext& context)
{
    const std::int64_t nowMs = context.sources.nowMs();
    const std::string now = isoFromMs(nowMs);
    // Members not overwritten below, such as notes, discount and exchange rate, carry over. A new
    // member that records the progress of one offer has to be reset here.
    Offer copy = source;
    copy.id = newId(context.sources);
    copy.number = number;
    copy.folder = number;
    copy.title = options.title ? *options.title : source.title + " (kopia)";
    // Without this option the copy keeps the source's client.
    if (options.clientId)
        copy.clientId = *options.clientId;
    // The source's validity is never inherited; without an option it runs from now.
    copy.validUntil = options.validUntil ? *options.validUntil : defaultValidUntil(nowMs);
    copy.status = kOfferDraft;
    copy.statusHistory = {StatusChange{kOfferDraft, now, context.activeUserName}};
    copy.pdfGeneratedAt.reset();
    copy.productionOrderId.reset();
    copy.productionOrderNumber.reset();
    copy.createdAt = now;
    copy.updatedAt = now;
    for (OfferComponent& component : copy.components)
        component = duplicatedComponent(std::move(component), now, context.sources);
    return copy;
}

} // namespace wycenix
