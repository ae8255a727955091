#include "wycenix/domain/Offer.h"

#include "RecordJson.h"
#include "RecordLists.h"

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

Offer Offer::fromJson(const Json& object)
{
    Offer offer;
    offer.id = textOr(object, "id", "");
    offer.number = textOr(object, "number", "");
    offer.folder = textOr(object, "folder", "");
    offer.clientId = optionalText(object, "clientId");
    offer.title = textOr(object, "title", "");
    offer.components = recordsFromJson<OfferComponent>(memberOrNull(object, "components"));
    offer.status = textOr(object, "status", kOfferDraft);
    offer.statusHistory = recordsFromJson<StatusChange>(memberOrNull(object, "statusHistory"));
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
    offer.extra = unknownMembers(
        object,
        {"id",           "number",      "folder",         "clientId",          "title",
         "components",   "status",      "statusHistory",  "validUntil",        "paymentConditions",
         "deliveryDays", "notes",       "preparedBy",     "currency",          "exchangeRate",
         "shippingFlat", "discountPct", "pdfGeneratedAt", "productionOrderId", "productionOrderNumber",
         "createdAt",    "updatedAt"});
    return offer;
}

Json Offer::toJson() const
{
    Json out = {
        {"id", id},
        {"number", number},
        {"folder", folder},
        {"clientId", nullableJson(clientId)},
        {"title", title},
        {"components", recordsToJson(components)},
        {"status", status},
        {"statusHistory", recordsToJson(statusHistory)},
        {"validUntil", nullableJson(validUntil)},
        {"paymentConditions", paymentConditions},
        {"deliveryDays", deliveryDays},
        {"notes", notes},
        {"preparedBy", preparedBy},
        {"currency", currency},
        {"exchangeRate", exchangeRate},
        {"shippingFlat", shippingFlat},
        {"discountPct", discountPct},
        {"pdfGeneratedAt", nullableJson(pdfGeneratedAt)},
        {"productionOrderId", nullableJson(productionOrderId)},
        {"productionOrderNumber", nullableJson(productionOrderNumber)},
        {"createdAt", createdAt},
        {"updatedAt", updatedAt},
    };
    appendMembers(out, extra);
    return out;
}

} // namespace wycenix
