#pragma once

#include "wycenix/domain/Client.h"
#include "wycenix/domain/Offer.h"

#include <optional>
#include <string>
#include <vector>

namespace wycenix {

// The company of the offer's client; `missing` when it has none or the client is gone.
std::string clientNameOf(const Offer& offer, const std::vector<Client>& clients, const std::string& missing);

// The offer list's rows: `status` ("" for all) keeps exactly that status; a non-empty `search`
// keeps the offers whose number, title, client name as shown ("—" for none), status label or
// preparer contains it (letter case ignored); ordered by number, highest first.
std::vector<Offer> listedOffers(const std::vector<Offer>& offers, const std::vector<Client>& clients,
                                const std::string& status, const std::string& search);

// The list values of the drafts and the sent offers together (base currency, no discount).
double pipelineValue(const std::vector<Offer>& offers);

// The confirmation text for deleting an offer with its folder.
std::string offerDeletionQuestion(const Offer& offer);

} // namespace wycenix
