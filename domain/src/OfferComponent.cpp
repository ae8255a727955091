#include "wycenix/domain/OfferComponent.h"

#include "RecordJson.h"
#include "RecordLists.h"

namespace wycenix {
namespace {

template <class T, class Read>
std::optional<T> optionalObject(const Json& object, std::string_view key, Read read)
{
    const std::optional<Json> value = presentValue(object, key);
    return value && value->is_object() ? std::optional<T>(read(*value)) : std::nullopt;
}

} // namespace

Commercial Commercial::fromJson(const Json& object)
{
    Commercial commercial;
    commercial.marginPct = numberOr(object, "marginPct", 0);
    commercial.shippingFlat = numberOr(object, "shippingFlat", 0);
    commercial.currency = textOr(object, "currency", "");
    commercial.extra = unknownMembers(object, {"marginPct", "shippingFlat", "currency"});
    return commercial;
}

Json Commercial::toJson() const
{
    Json out = {
        {"marginPct", marginPct},
        {"shippingFlat", shippingFlat},
        {"currency", currency},
    };
    appendMembers(out, extra);
    return out;
}

OfferComponent OfferComponent::fromJson(const Json& object)
{
    OfferComponent component;
    component.id = textOr(object, "id", "");
    component.pdf = textOr(object, "pdf", "");
    component.stepFile = optionalText(object, "stepFile");
    component.title = textOr(object, "title", "");
    component.quantity = numberOr(object, "quantity", 1);
    component.material = MaterialSpec::fromJson(memberOrNull(object, "material"));
    component.machining = recordsFromJson<MachiningStep>(memberOrNull(object, "machining"));
    component.postProcessing = recordsFromJson<PostProcessingItem>(memberOrNull(object, "postProcessing"));
    component.otherCosts = recordsFromJson<OtherCost>(memberOrNull(object, "otherCosts"));
    component.commercial = Commercial::fromJson(memberOrNull(object, "commercial"));
    component.status = textOr(object, "status", kComponentDraft);
    component.createdAt = textOr(object, "createdAt", "");
    component.updatedAt = textOr(object, "updatedAt", "");
    component.stepNetVolumeCm3 = optionalNumber(object, "stepNetVolumeCm3");
    component.stepNetSurfaceAreaCm2 = optionalNumber(object, "stepNetSurfaceAreaCm2");
    component.stepNetMassKg = optionalNumber(object, "stepNetMassKg");
    component.aiSummary = optionalText(object, "aiSummary");
    component.aiFilled = optionalObject<AiFilled>(object, "aiFilled", &AiFilled::fromJson);
    component.aiUnmatched = optionalObject<AiUnmatched>(object, "aiUnmatched", &AiUnmatched::fromJson);
    component.extra = unknownMembers(
        object, {"id", "pdf", "stepFile", "title", "quantity", "material", "machining", "postProcessing",
                 "otherCosts", "commercial", "status", "createdAt", "updatedAt", "stepNetVolumeCm3",
                 "stepNetSurfaceAreaCm2", "stepNetMassKg", "aiSummary", "aiFilled", "aiUnmatched"});
    return component;
}

Json OfferComponent::toJson() const
{
    Json out = {{"id", id}, {"pdf", pdf}};
    putIfPresent(out, "stepFile", stepFile);
    out["title"] = title;
    out["quantity"] = quantity;
    out["material"] = material.toJson();
    out["machining"] = recordsToJson(machining);
    out["postProcessing"] = recordsToJson(postProcessing);
    out["otherCosts"] = recordsToJson(otherCosts);
    out["commercial"] = commercial.toJson();
    out["status"] = status;
    out["createdAt"] = createdAt;
    out["updatedAt"] = updatedAt;
    putIfPresent(out, "stepNetVolumeCm3", stepNetVolumeCm3);
    putIfPresent(out, "stepNetSurfaceAreaCm2", stepNetSurfaceAreaCm2);
    putIfPresent(out, "stepNetMassKg", stepNetMassKg);
    putIfPresent(out, "aiSummary", aiSummary);
    if (aiFilled)
        out["aiFilled"] = aiFilled->toJson();
    if (aiUnmatched)
        out["aiUnmatched"] = aiUnmatched->toJson();
    appendMembers(out, extra);
    return out;
}

} // namespace wycenix
