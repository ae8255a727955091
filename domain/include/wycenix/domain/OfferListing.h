#pragma once

#include "wycenix/domain/Client.h"
#include "wycenix/domain/OfferSummary.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace wycenix {

// The company of the offer's client; `missing` when it has none or the client is gone.
std::string clientNameOf(const OfferSummary& offer, const std::vector<Client>& clients,
                         const std::string& missing);

// What the offer list's search looks through: the number, title, client name as shown ("—" for
// none), status label and preparer, lower-cased (Polish), one per line. Made once per offer when
// the list changes, so typing a search only compares texts.
std::string offerSearchKey(const OfferSummary& offer, const std::vector<Client>& clients);

// The positions of `offers` in list order: by number, highest first (Polish order), ties as given.
std::vector<std::size_t> listingOrder(const std::vector<OfferSummary>& offers);

// Whether an offer stays listed: `status` ("" for all) keeps exactly that status; a non-empty
// `loweredSearch` (already `lowerPolish`ed) keeps the offers whose search key contains it.
bool listingKeeps(const std::string& offerStatus, const std::string& searchKey, const std::string& status,
                  const std::string& loweredSearch);

// The offer list's rows: `listingKeeps` over `listingOrder`, letter case of `search` ignored.
std::vector<OfferSummary> listedOffers(const std::vector<OfferSummary>& offers,
                                       const std::vector<Client>& clients, const std::string& status,
                                       const std::string& search);

// The list values of the drafts and the sent offers together (base currency, no discount).
double pipelineValue(const std::vector<OfferSummary>& offers);

// The confirmation text for deleting an offer with its folder.
std::string offerDeletionQuestion(const Offer& offer);

} // namespace wycenix
