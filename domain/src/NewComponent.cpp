/*
 * Builds a draft component for a drawing file, ready to be priced. It starts with one machining
 * step at preset rates and four named services, and takes margin and currency from the offer
 * context. Ids and the time come from the context's sources.
 */
#include "wycenix/domain/NewComponent.h"

#include "wycenix/domain/FileNames.h"

namespace wycenix {
namespace {

MachiningStep defaultStep(const Sources& sources)
{
    MachiningStep step;
    step.id = newId(sources);
    step.programmingRate = 150;
    step.setupRate = 140;
    step.millRate = 180;
    return step;
}

PostProcessingItem switchedOffService(const Sources& sources, const char* name)
{
    // Only the id and name are set, so whether the service counts rests on the defaults of
    // PostProcessingItem.
    PostProcessingItem item;
    item.id = newId(sources);
    item.name = name;
    return item;
}

} // namespace

OfferComponent newComponent(const std::string& file, int position,
                            const std::optional<std::string>& pairedStep, const OfferContext& context)
{
    const Sources& sources = context.sources;
    // Read once, so that createdAt and updatedAt are identical on a new component.
    const std::string now = nowIso(sources);
    OfferComponent component;
    component.id = newId(sources);
    component.pdf = file;
    component.stepFile = pairedStep;
    component.title = titleFromFileName(file);
    // The position matters only when the file name yields no title: position 3 then gives
    // "Komponent 3".
    if (component.title.empty())
        component.title = "Komponent " + std::to_string(position);
    component.quantity = 1;
    component.material.shape = "block";
    component.material.pricePerKg = 18;
    component.machining = {defaultStep(sources)};
    for (const char* name : {"Hartowanie", "Anodowanie", "Cynkowanie", "Malowanie proszkowe"})
        component.postProcessing.push_back(switchedOffService(sources, name));
    component.commercial.marginPct = context.defaultMarginPct;
    component.commercial.shippingFlat = 0;
    component.commercial.currency = context.baseCurrency;
    component.status = kComponentDraft;
    component.createdAt = now;
    component.updatedAt = now;
    return component;
}

} // namespace wycenix
