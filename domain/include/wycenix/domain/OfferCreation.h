#pragma once

#include "wycenix/domain/Offer.h"
#include "wycenix/domain/OfferContext.h"

#include <cstdint>
#include <optional>
#include <string>

namespace wycenix {

// What the creator of an offer may give; everything else takes the defaults of a new offer.
struct NewOfferInput {
    std::optional<std::string> title;
    std::optional<std::string> clientId;
    std::optional<std::string> validUntil;
    std::optional<std::string> paymentConditions;
    std::optional<double> deliveryDays;
    std::optional<std::string> notes;
    std::optional<std::string> preparedBy; // given even when empty
    std::optional<std::string> currency;
    std::optional<double> exchangeRate;
    std::optional<double> shippingFlat;
    std::optional<double> discountPct;
};

// A new draft offer with the given number, in the folder of the same name. Payment conditions
// come from the input, else from the chosen client (`clientPaymentConditions`, "" when none), else
// "Przelew 14 dni".
Offer newOffer(const NewOfferInput& input, const std::string& number,
               const std::string& clientPaymentConditions, const OfferContext& context);

// Thirty days after `nowMs` on the local calendar, same time of day, as an ISO timestamp.
std::string defaultValidUntil(std::int64_t nowMs);

} // namespace wycenix
