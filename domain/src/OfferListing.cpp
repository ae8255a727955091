/*
 * Filters, orders and sums offer summaries for the offer list, and words the question asked before
 * deletion. listedOffers walks the offers in listingOrder and keeps those that pass listingKeeps
 * against a lowered search key. Order, key and test are separate functions, so a caller can also
 * reuse them one at a time.
 */
#include "wycenix/domain/OfferListing.h"

#include "wycenix/domain/PolishText.h"

#include <algorithm>
#include <numeric>

namespace wycenix {

// The placeholder is returned both for an offer without a client and for a client id not found in
// the list.
std::string clientNameOf(const OfferSummary& offer, const std::vector<Client>& clients,
                         const std::string& missing)
{
    if (!offer.clientId)
        return missing;
    const auto found = std::find_if(clients.begin(), clients.end(),
                                    [&](const Client& client) { return client.id == *offer.clientId; });
    return found == clients.end() ? missing : found->company;
}

std::string offerSearchKey(const OfferSummary& offer, const std::vector<Client>& clients)
{
    // A line break never reaches a one-line search field, so no match spans two texts.
    return lowerPolish(offer.number + '\n' + offer.title + '\n' + clientNameOf(offer, clients, "—") + '\n' +
                       offerStatusLabel(offer.status) + '\n' + offer.preparedBy);
}

// Returns indices into the given vector, which stays untouched; they hold only while that vector
// keeps its order. Numbers run in descending order, and equal ones keep their input order because
// the comparison is strict.
std::vector<std::size_t> listingOrder(const std::vector<OfferSummary>& offers)
{
    std::vector<std::size_t> order(offers.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&offers](std::size_t a, std::size_t b) {
        return comparePolish(offers[a].number, offers[b].number) > 0;
    });
    return order;
}

// Both tests must pass, and an empty status or search lets everything through. The status is
// matched as the stored key, not the label. The search must already be lowered with lowerPolish
// like the key, since the lookup is exact.
bool listingKeeps(const std::string& offerStatus, const std::string& searchKey, const std::string& status,
                  const std::string& loweredSearch)
{
    if (!status.empty() && offerStatus != status)
        return false;
    return loweredSearch.empty() || searchKey.find(loweredSearch) != std::string::npos;
}

std::vector<OfferSummary> listedOffers(const std::vector<OfferSummary>& offers,
                                       const std::vector<Client>& clients, const std::string& status,
                                       const std::string& search)
{
    // Lowered once here instead of for each offer in the loop.
    const std::string query = lowerPolish(search);
    std::vector<OfferSummary> listed;
    for (const std::size_t i : listingOrder(offers)) {
        if (listingKeeps(offers[i].status, offerSearchKey(offers[i], clients), status, query))
            listed.push_back(offers[i]);
    }
    return listed;
}

// Sums the list values of drafts and sent offers, whereas the dashboard tallies use discounted
// values, so the two can differ.
double pipelineValue(const std::vector<OfferSummary>& offers)
{
    double sum = 0;
    for (const OfferSummary& offer : offers) {
        if (offer.status == kOfferDraft || offer.status == kOfferSent)
            sum += offer.listValue;
    }
    return sum;
}

// Only builds the text; the deletion itself is up to the caller.
std::string offerDeletionQuestion(const Offer& offer)
{
    return "Usunąć ofertę " + offer.number + " (" + offer.title +
           ") wraz ze WSZYSTKIMI rysunkami i danymi? Tej operacji nie można cofnąć.";
}

} // namespace wycenix
