#include "wycenix/domain/ProductionOrder.h"

#include "RecordJson.h"
#include "RecordLists.h"

namespace wycenix {

std::string productionStatusLabel(const std::string& status)
{
    if (status == kProductionQueued)
        return "W kolejce";
    if (status == kProductionInProgress)
        return "W produkcji";
    if (status == kProductionExternal)
        return "Na zewnątrz";
    if (status == kProductionDone)
        return "Gotowe";
    return status;
}

std::string productionStatusMark(const std::string& status)
{
    if (status == kProductionQueued)
        return "⏳";
    if (status == kProductionInProgress)
        return "⚙️";
    if (status == kProductionExternal)
        return "🚚";
    if (status == kProductionDone)
        return "✅";
    return "";
}

ProductionItem ProductionItem::fromJson(const Json& object)
{
    ProductionItem item;
    item.id = textOr(object, "id", "");
    item.sourceComponentId = textOr(object, "sourceComponentId", "");
    item.title = textOr(object, "title", "");
    item.quantity = numberOr(object, "quantity", 1);
    item.materialName = textOr(object, "materialName", "");
    item.materialSummary = textOr(object, "materialSummary", "");
    item.operations = textList(object, "operations");
    item.externalServices = textList(object, "externalServices");
    item.pdf = textOr(object, "pdf", "");
    item.stepFile = optionalText(object, "stepFile");
    item.status = textOr(object, "status", kProductionQueued);
    item.statusHistory = recordsFromJson<StatusChange>(memberOrNull(object, "statusHistory"));
    item.extra = unknownMembers(object, {"id", "sourceComponentId", "title", "quantity", "materialName",
                                         "materialSummary", "operations", "externalServices", "pdf",
                                         "stepFile", "status", "statusHistory"});
    return item;
}

Json ProductionItem::toJson() const
{
    Json out = {
        {"id", id},
        {"sourceComponentId", sourceComponentId},
        {"title", title},
        {"quantity", quantity},
        {"materialName", materialName},
        {"materialSummary", materialSummary},
        {"operations", operations},
        {"externalServices", externalServices},
        {"pdf", pdf},
    };
    putIfPresent(out, "stepFile", stepFile);
    out["status"] = status;
    out["statusHistory"] = recordsToJson(statusHistory);
    appendMembers(out, extra);
    return out;
}

ProductionOrder ProductionOrder::fromJson(const Json& object)
{
    ProductionOrder order;
    order.id = textOr(object, "id", "");
    order.number = textOr(object, "number", "");
    order.folder = textOr(object, "folder", "");
    order.offerId = textOr(object, "offerId", "");
    order.offerNumber = textOr(object, "offerNumber", "");
    order.clientId = optionalText(object, "clientId");
    order.components = recordsFromJson<ProductionItem>(memberOrNull(object, "components"));
    order.createdAt = textOr(object, "createdAt", "");
    order.createdBy = textOr(object, "createdBy", "");
    order.extra = unknownMembers(object, {"id", "number", "folder", "offerId", "offerNumber", "clientId",
                                          "components", "createdAt", "createdBy"});
    return order;
}

Json ProductionOrder::toJson() const
{
    Json out = {
        {"id", id},
        {"number", number},
        {"folder", folder},
        {"offerId", offerId},
        {"offerNumber", offerNumber},
        {"clientId", nullableJson(clientId)},
        {"components", recordsToJson(components)},
        {"createdAt", createdAt},
        {"createdBy", createdBy},
    };
    appendMembers(out, extra);
    return out;
}

std::optional<ProductionOrder> parseProductionOrder(const std::string& text)
{
    const Json document = Json::parse(text, nullptr, false);
    if (!document.is_object())
        return std::nullopt;
    return ProductionOrder::fromJson(document);
}

} // namespace wycenix
