#include "wycenix/domain/OfferComponent.h"

#include "RecordJson.h"

namespace wycenix {
namespace {

template <class T, class Read>
std::optional<T> optionalObject(const Json& object, std::string_view key, Read read)
{
    const std::optional<Json> value = presentValue(object, key);
    return value && value->is_object() ? std::optional<T>(read(*value)) : std::nullopt;
}

} // namespace

Commercial commercialFromJson(const Json& object)
{
    Commercial commercial;
    commercial.marginPct = numberOr(object, "marginPct", 0);
    commercial.shippingFlat = numberOr(object, "shippingFlat", 0);
    commercial.currency = textOr(object, "currency", "");
    commercial.extra = unknownMembers(object, {"marginPct", "shippingFlat", "currency"});
    return commercial;
}

Json toJson(const Commercial& commercial)
{
    Json out = {
        {"marginPct", commercial.marginPct},
        {"shippingFlat", commercial.shippingFlat},
        {"currency", commercial.currency},
    };
    appendMembers(out, commercial.extra);
    return out;
}

OfferComponent offerComponentFromJson(const Json& object)
{
    OfferComponent component;
    component.id = textOr(object, "id", "");
    component.pdf = textOr(object, "pdf", "");
    component.stepFile = optionalText(object, "stepFile");
    component.title = textOr(object, "title", "");
    component.quantity = numberOr(object, "quantity", 1);
    component.material = materialSpecFromJson(objectOrEmpty(object, "material"));
    component.machining = listOf<MachiningStep>(object, "machining", machiningStepFromJson);
    component.postProcessing = listOf<PostProcessingItem>(object, "postProcessing", postProcessingItemFromJson);
    component.otherCosts = listOf<OtherCost>(object, "otherCosts", otherCostFromJson);
    component.commercial = commercialFromJson(objectOrEmpty(object, "commercial"));
    component.status = textOr(object, "status", kComponentDraft);
    component.createdAt = textOr(object, "createdAt", "");
    component.updatedAt = textOr(object, "updatedAt", "");
    component.stepNetVolumeCm3 = optionalNumber(object, "stepNetVolumeCm3");
    component.stepNetSurfaceAreaCm2 = optionalNumber(object, "stepNetSurfaceAreaCm2");
    component.stepNetMassKg = optionalNumber(object, "stepNetMassKg");
    component.aiSummary = optionalText(object, "aiSummary");
    component.aiFilled = optionalObject<AiFilled>(object, "aiFilled", aiFilledFromJson);
    component.aiUnmatched = optionalObject<AiUnmatched>(object, "aiUnmatched", aiUnmatchedFromJson);
    component.extra = unknownMembers(object, {"id", "pdf", "stepFile", "title", "quantity", "material", "machining",
                                              "postProcessing", "otherCosts", "commercial", "status", "createdAt",
                                              "updatedAt", "stepNetVolumeCm3", "stepNetSurfaceAreaCm2",
                                              "stepNetMassKg", "aiSummary", "aiFilled", "aiUnmatched"});
    return component;
}

Json toJson(const OfferComponent& component)
{
    Json out = {{"id", component.id}, {"pdf", component.pdf}};
    putIfPresent(out, "stepFile", component.stepFile);
    out["title"] = component.title;
    out["quantity"] = component.quantity;
    out["material"] = toJson(component.material);
    out["machining"] = jsonList(component.machining);
    out["postProcessing"] = jsonList(component.postProcessing);
    out["otherCosts"] = jsonList(component.otherCosts);
    out["commercial"] = toJson(component.commercial);
    out["status"] = component.status;
    out["createdAt"] = component.createdAt;
    out["updatedAt"] = component.updatedAt;
    putIfPresent(out, "stepNetVolumeCm3", component.stepNetVolumeCm3);
    putIfPresent(out, "stepNetSurfaceAreaCm2", component.stepNetSurfaceAreaCm2);
    putIfPresent(out, "stepNetMassKg", component.stepNetMassKg);
    putIfPresent(out, "aiSummary", component.aiSummary);
    if (component.aiFilled)
        out["aiFilled"] = toJson(*component.aiFilled);
    if (component.aiUnmatched)
        out["aiUnmatched"] = toJson(*component.aiUnmatched);
    appendMembers(out, component.extra);
    return out;
}

} // namespace wycenix
