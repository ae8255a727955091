/*
 * Converts offers to and from JSON and supplies the Polish labels for offer and component
 * statuses. One constant table drives both reading and writing. The status itself is stored as a
 * key, and the labels are worked out from it when text is needed.
 */
#include "wycenix/domain/Offer.h"

#include "wycenix/domain/JsonFields.h"

namespace wycenix {
namespace {

using namespace fields;

// Members that can be unset, such as the client or the PDF time, go through orNull, the others
// through plain text, number or records. The extra 21 days and rate of 1 match what newOffer and
// fallbackOffer use.
constexpr auto kFields = table(
    text("id", &Offer::id), text("number", &Offer::number), text("folder", &Offer::folder),
    orNull<Text>("clientId", &Offer::clientId), text("title", &Offer::title),
    records("components", &Offer::components), text("status", &Offer::status, kOfferDraft),
    records("statusHistory", &Offer::statusHistory), orNull<Text>("validUntil", &Offer::validUntil),
    text("paymentConditions", &Offer::paymentConditions), number("deliveryDays", &Offer::deliveryDays, 21),
    text("notes", &Offer::notes), text("preparedBy", &Offer::preparedBy), text("currency", &Offer::currency),
    number("exchangeRate", &Offer::exchangeRate, 1), number("shippingFlat", &Offer::shippingFlat),
    number("discountPct", &Offer::discountPct), orNull<Text>("pdfGeneratedAt", &Offer::pdfGeneratedAt),
    orNull<Text>("productionOrderId", &Offer::productionOrderId),
    orNull<Text>("productionOrderNumber", &Offer::productionOrderNumber),
    text("createdAt", &Offer::createdAt), text("updatedAt", &Offer::updatedAt));

} // namespace

// An unknown status is returned unchanged, so it stays visible instead of turning blank. The label
// is also part of offerSearchKey, so rewording it changes what a search finds.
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

// Components have their own two labels; other values pass through unchanged, as for offers.
std::string componentStatusLabel(const std::string& status)
{
    if (status == kComponentDraft)
        return "Szkic";
    if (status == kComponentQuoted)
        return "Wyceniony";
    return status;
}

Offer Offer::fromJson(const Json& stored)
{
    return kFields.read(stored);
}

Json Offer::toJson() const
{
    return kFields.write(*this);
}

} // namespace wycenix
