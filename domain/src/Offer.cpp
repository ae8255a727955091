#include "wycenix/domain/Offer.h"

#include "RecordJson.h"

namespace wycenix {

std::string offerStatusLabel(const std::string& status)
{
    if (status == kOfferDraft)
        return "Szkic";
    if (status == kOfferSent)
        return "Wysłana";
    if (status == kOfferAccepted)
        return "Zaakceptowana";
    if (status == kOfferRejected)
        return "Odrzucona";
    return status;
}

std::string componentStatusLabel(const std::string& status)
{
    if (status == kComponentDraft)
        return "Szkic";
    if (status == kComponentQuoted)
        return "Wyceniony";
    return status;
}

Offer offerFromJson(const Json& object)
{
    Offer offer;
    offer.id = textOr(object, "id", "");
    offer.number = textOr(object, "number", "");
    offer.folder = textOr(object, "folder", "");
    offer.clientId = optionalText(object, "clientId");
    offer.title = textOr(object, "title", "");
    offer.components = listOf<OfferComponent>(object, "components", offerComponentFromJson);
    offer.status = textOr(object, "status", kOfferDraft);
    offer.statusHistory = listOf<StatusChange>(object, "statusHistory", statusChangeFromJson);
    offer.validUntil = optionalText(object, "validUntil");
    offer.paymentConditions = textOr(object, "paymentConditions", "");
    offer.deliveryDays = numberOr(object, "deliveryDays", 21);
    offer.notes = textOr(object, "notes", "");
    offer.preparedBy = textOr(object, "preparedBy", "");
    offer.currency = textOr(object, "currency", "");
    offer.exchangeRate = numberOr(object, "exchangeRate", 1);
    offer.shippingFlat = numberOr(object, "shippingFlat", 0);
    offer.discountPct = numberOr(object, "discountPct", 0);
    offer.pdfGeneratedAt = optionalText(object, "pdfGeneratedAt");
    offer.productionOrderId = optionalText(object, "productionOrderId");
    offer.productionOrderNumber = optionalText(object, "productionOrderNumber");
    offer.createdAt = textOr(object, "createdAt", "");
    offer.updatedAt = textOr(object, "updatedAt", "");
    offer.extra = unknownMembers(object, {"id", "number", "folder", "clientId", "title", "components", "status",
                                          "statusHistory", "validUntil", "paymentConditions", "deliveryDays",
                                          "notes", "preparedBy", "currency", "exchangeRate", "shippingFlat",
                                          "discountPct", "pdfGeneratedAt", "productionOrderId",
                                          "productionOrderNumber", "createdAt", "updatedAt"});
    return offer;
}

Json toJson(const Offer& offer)
{
    Json out = {
        {"id", offer.id},
        {"number", offer.number},
        {"folder", offer.folder},
        {"clientId", nullableJson(offer.clientId)},
        {"title", offer.title},
        {"components", jsonList(offer.components)},
        {"status", offer.status},
        {"statusHistory", jsonList(offer.statusHistory)},
        {"validUntil", nullableJson(offer.validUntil)},
        {"paymentConditions", offer.paymentConditions},
        {"deliveryDays", offer.deliveryDays},
        {"notes", offer.notes},
        {"preparedBy", offer.preparedBy},
        {"currency", offer.currency},
        {"exchangeRate", offer.exchangeRate},
        {"shippingFlat", offer.shippingFlat},
        {"discountPct", offer.discountPct},
        {"pdfGeneratedAt", nullableJson(offer.pdfGeneratedAt)},
        {"productionOrderId", nullableJson(offer.productionOrderId)},
        {"productionOrderNumber", nullableJson(offer.productionOrderNumber)},
        {"createdAt", offer.createdAt},
        {"updatedAt", offer.updatedAt},
    };
    appendMembers(out, offer.extra);
    return out;
}

} // namespace wycenix
