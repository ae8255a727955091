#include "wycenix/domain/ProductionOrder.h"

#include "RecordJson.h"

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

ProductionItem productionItemFromJson(const Json& object)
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
    item.statusHistory = listOf<StatusChange>(object, "statusHistory", statusChangeFromJson);
    item.extra = unknownMembers(object, {"id", "sourceComponentId", "title", "quantity", "materialName",
                                         "materialSummary", "operations", "externalServices", "pdf", "stepFile",
                                         "status", "statusHistory"});
    return item;
}

Json toJson(const ProductionItem& item)
{
    Json out = {
        {"id", item.id},
        {"sourceComponentId", item.sourceComponentId},
        {"title", item.title},
        {"quantity", item.quantity},
        {"materialName", item.materialName},
        {"materialSummary", item.materialSummary},
        {"operations", item.operations},
        {"externalServices", item.externalServices},
        {"pdf", item.pdf},
    };
    putIfPresent(out, "stepFile", item.stepFile);
    out["status"] = item.status;
    out["statusHistory"] = jsonList(item.statusHistory);
    appendMembers(out, item.extra);
    return out;
}

ProductionOrder productionOrderFromJson(const Json& object)
{
    ProductionOrder order;
    order.id = textOr(object, "id", "");
    order.number = textOr(object, "number", "");
    order.folder = textOr(object, "folder", "");
    order.offerId = textOr(object, "offerId", "");
    order.offerNumber = textOr(object, "offerNumber", "");
    order.clientId = optionalText(object, "clientId");
    order.components = listOf<ProductionItem>(object, "components", productionItemFromJson);
    order.createdAt = textOr(object, "createdAt", "");
    order.createdBy = textOr(object, "createdBy", "");
    order.extra = unknownMembers(object, {"id", "number", "folder", "offerId", "offerNumber", "clientId",
                                          "components", "createdAt", "createdBy"});
    return order;
}

Json toJson(const ProductionOrder& order)
{
    Json out = {
        {"id", order.id},
        {"number", order.number},
        {"folder", order.folder},
        {"offerId", order.offerId},
        {"offerNumber", order.offerNumber},
        {"clientId", nullableJson(order.clientId)},
        {"components", jsonList(order.components)},
        {"createdAt", order.createdAt},
        {"createdBy", order.createdBy},
    };
    appendMembers(out, order.extra);
    return out;
}

std::optional<ProductionOrder> parseProductionOrder(const std::string& text)
{
    const Json document = Json::parse(text, nullptr, false);
    if (!document.is_object())
        return std::nullopt;
    return productionOrderFromJson(document);
}

} // namespace wycenix
