#pragma once

#include "wycenix/domain/Offer.h"

#include <optional>
#include <string>
#include <vector>

namespace wycenix {

// What the statistics count of one component.
struct ComponentFigures {
    double totalPrice = 0; // computeComponentCost's, base currency
    double marginPct = 0;  // 0 when the stored margin is not a finite number
    std::string material;
    std::vector<std::string> operations; // the machining steps' names, in order

    bool operator==(const ComponentFigures&) const = default;
};

// What the offer list, the dashboard, the clients table and the statistics need of one offer,
// made once when the offer is read. Thousands of these stay in memory where whole offers would
// not; a screen that opens an offer reads the whole record.
struct OfferSummary {
    std::string id;
    std::string number;
    std::string folder;
    std::optional<std::string> clientId;
    std::string title;
    std::string status;
    std::optional<std::string> validUntil;
    std::string preparedBy;
    std::string createdAt;
    std::string updatedAt;
    // When the offer last went to "accepted", as its history says.
    std::optional<std::string> acceptedAt;
    double listValue = 0;       // base currency, before the discount
    double discountedValue = 0; // base currency
    std::vector<ComponentFigures> components;

    // Nothing when `stored` is not a summary as toJson writes it.
    static std::optional<OfferSummary> fromJson(const Json& stored);
    Json toJson() const;
    bool operator==(const OfferSummary&) const = default;
};

OfferSummary summarizeOffer(const Offer& offer);
std::vector<OfferSummary> summarizeOffers(const std::vector<Offer>& offers);

} // namespace wycenix
