#include "wycenix/domain/OfferListing.h"

#include "wycenix/domain/OfferTotals.h"
#include "wycenix/domain/PolishText.h"

#include <algorithm>

namespace wycenix {

std::string clientNameOf(const Offer& offer, const std::vector<Client>& clients, const std::string& missing)
{
    if (!offer.clientId)
        return missing;
    const auto found = std::find_if(clients.begin(), clients.end(),
                                    [&](const Client& client) { return client.id == *offer.clientId; });
    return found == clients.end() ? missing : found->company;
}

std::vector<Offer> listedOffers(const std::vector<Offer>& offers, const std::vector<Client>& clients,
                                const std::string& status, const std::string& search)
{
    const std::string query = lowerPolish(search);
    std::vector<Offer> listed;
    for (const Offer& offer : offers) {
        if (!status.empty() && offer.status != status)
            continue;
        if (!query.empty()) {
            const std::string shown[] = {offer.number, offer.title, clientNameOf(offer, clients, "—"),
                                         offerStatusLabel(offer.status), offer.preparedBy};
            if (std::none_of(std::begin(shown), std::end(shown), [&](const std::string& text) {
                    return lowerPolish(text).find(query) != std::string::npos;
                }))
                continue;
        }
        listed.push_back(offer);
    }
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Offer& a, const Offer& b) { return comparePolish(a.number, b.number) > 0; });
    return listed;
}

double pipelineValue(const std::vector<Offer>& offers)
{
    double sum = 0;
    for (const Offer& offer : offers) {
        if (offer.status == kOfferDraft || offer.status == kOfferSent)
            sum += listValue(offer);
    }
    return sum;
}

std::string offerDeletionQuestion(const Offer& offer)
{
    return "Usunąć ofertę " + offer.number + " (" + offer.title +
           ") wraz ze WSZYSTKIMI rysunkami i danymi? Tej operacji nie można cofnąć.";
}

} // namespace wycenix
