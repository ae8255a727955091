/*
 * Creates a draft offer from the user's input, filling gaps from the client, the context and fixed
 * defaults. The clock is read once, so the creation time, the first history entry and the default
 * validity date all start from the same moment.
 */
#include "wycenix/domain/OfferCreation.h"

#include <ctime>

namespace wycenix {
namespace {

const std::string kDefaultPaymentConditions = "Przelew 14 dni";

// Treats an empty text like a missing one, so a following value_or supplies the default in both
// cases.
std::optional<std::string> nonEmpty(const std::optional<std::string>& text)
{
    return text && !text->empty() ? text : std::nullopt;
}

} // namespace

std::string defaultValidUntil(std::int64_t nowMs)
{
    // Keeps the remainder within 0 to 999 even before 1970: for -1 it is 999, and the seconds then
    // divide exactly to -1.
    const std::int64_t millis = ((nowMs % 1000) + 1000) % 1000;
    const std::time_t seconds = static_cast<std::time_t>((nowMs - millis) / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // mktime carries the surplus days into the next month: 15 January becomes day 45, which is 14
    // February. With tm_isdst at -1 it works out daylight saving anew, so the local clock time
    // survives a clock change.
    local.tm_mday += 30;
    local.tm_isdst = -1;
    const std::time_t later = std::mktime(&local);
    return isoFromMs(static_cast<std::int64_t>(later) * 1000 + millis);
}

Offer newOffer(const NewOfferInput& input, const std::string& number,
               const std::string& clientPaymentConditions, const OfferContext& context)
{
    const std::int64_t nowMs = context.sources.nowMs();
    const std::string now = isoFromMs(nowMs);
    Offer offer;
    offer.id = newId(context.sources);
    offer.number = number;
    offer.folder = number;
    offer.clientId = input.clientId;
    offer.title = nonEmpty(input.title).value_or(number);
    offer.status = kOfferDraft;
    offer.statusHistory = {StatusChange{kOfferDraft, now, context.activeUserName}};
    // A given validity is taken as it stands, without the nonEmpty test used for title and
    // currency.
    offer.validUntil = input.validUntil ? *input.validUntil : defaultValidUntil(nowMs);
    // The input's terms win, then the client's, then the fixed default.
    offer.paymentConditions =
        nonEmpty(input.paymentConditions)
            .value_or(clientPaymentConditions.empty() ? kDefaultPaymentConditions : clientPaymentConditions);
    // An explicit 0 is kept; 21 applies only when no value was given.
    offer.deliveryDays = input.deliveryDays.value_or(21);
    offer.notes = input.notes.value_or("");
    offer.preparedBy = input.preparedBy.value_or(context.activeUserName);
    offer.currency = nonEmpty(input.currency).value_or(context.baseCurrency);
    offer.exchangeRate = input.exchangeRate.value_or(1);
    offer.shippingFlat = input.shippingFlat.value_or(0);
    offer.discountPct = input.discountPct.value_or(0);
    offer.createdAt = now;
    offer.updatedAt = now;
    return offer;
}

} // namespace wycenix
