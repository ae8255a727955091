#pragma once

#include "wycenix/domain/OfferComponent.h"
#include "wycenix/domain/StatusChange.h"

#include <optional>
#include <string>
#include <vector>

namespace wycenix {

// Offer statuses, in the order in which every screen lists them.
inline constexpr const char* kOfferDraft = "draft";
inline constexpr const char* kOfferSent = "sent";
inline constexpr const char* kOfferAccepted = "accepted";
inline constexpr const char* kOfferRejected = "rejected";

// The label of an offer status; a value without a label shows as it is.
std::string offerStatusLabel(const std::string& status);
// The label of a component status ("draft", "quoted"); likewise.
std::string componentStatusLabel(const std::string& status);

// An offer, the document `oferta.json` in the offer's folder. Amounts are in the base currency;
// `currency` and `exchangeRate` convert only for display and printing.
struct Offer {
    std::string id;
    std::string number;
    std::string folder; // on load always the folder the document was found in
    std::optional<std::string> clientId;
    std::string title;
    std::vector<OfferComponent> components;
    std::string status = kOfferDraft;
    std::vector<StatusChange> statusHistory;
    std::optional<std::string> validUntil; // ISO timestamp, or YYYY-MM-DD from the date editor
    std::string paymentConditions;
    double deliveryDays = 21;
    std::string notes;
    std::string preparedBy;
    std::string currency;
    double exchangeRate = 1; // base-currency units for one unit of `currency`
    double shippingFlat = 0;
    double discountPct = 0;
    std::optional<std::string> pdfGeneratedAt;
    std::optional<std::string> productionOrderId;
    std::optional<std::string> productionOrderNumber;
    std::string createdAt;
    std::string updatedAt;
    Json extra; // unknown members kept on a round trip; null (allocates nothing) while none

    static Offer fromJson(const Json& stored);
    Json toJson() const;
    bool operator==(const Offer&) const = default;
};

} // namespace wycenix
