/*
 * Decides whether an offer is complete enough to leave draft and stamps an offer that is being
 * saved. statusError gives the message to show, or nothing when the offer passes, and
 * canChangeStatus applies that result to drafts.
 */
#include "wycenix/domain/OfferStatusRules.h"

#include <algorithm>
#include <vector>

namespace wycenix {
namespace {

bool blank(const std::string& text)
{
    return text.find_first_not_of(" \t\n\r\f\v") == std::string::npos;
}

std::string joined(const std::vector<std::string>& items, const std::string& separator)
{
    std::string out;
    // The separator goes in only once there is text before the item, so a single name comes out
    // bare.
    for (const std::string& item : items)
        out += (out.empty() ? "" : separator) + item;
    return out;
}

} // namespace

std::optional<std::string> statusError(const Offer& offer)
{
    // all_of is true for an empty list, so an offer without components goes on to the field
    // checks.
    const bool allQuoted = std::all_of(offer.components.begin(), offer.components.end(),
                                       [](const OfferComponent& c) { return c.status == kComponentQuoted; });
    if (!allQuoted)
        return "Wszystkie rysunki muszą być wycenione";
    std::vector<std::string> missing;
    if (blank(offer.title))
        missing.push_back("tytuł");
    if (blank(offer.clientId.value_or("")))
        missing.push_back("klient");
    if (blank(offer.paymentConditions))
        missing.push_back("warunki płatności");
    if (blank(offer.preparedBy))
        missing.push_back("przygotował");
    if (missing.empty())
        return std::nullopt;
    // With title and client blank this reads "Uzupełnij: tytuł, klient".
    return "Uzupełnij: " + joined(missing, ", ");
}

bool canChangeStatus(const Offer& offer)
{
    return offer.status != kOfferDraft || !statusError(offer);
}

Offer savedOffer(Offer given, const std::optional<std::string>& heldStatus, const OfferContext& context)
{
    const std::string now = nowIso(context.sources);
    given.updatedAt = now;
    // No held status means there is nothing to compare with, so no history entry is added; the
    // entry shares its time with updatedAt.
    if (heldStatus && *heldStatus != given.status)
        given.statusHistory.push_back(StatusChange{given.status, now, context.activeUserName});
    return given;
}

} // namespace wycenix
