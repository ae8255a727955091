/*
 * Sorts offer summaries into the tallies and lists of a dashboard: drafts, offers awaiting a
 * decision, this month's wins, overdue, soon expiring and recently changed ones. A single pass
 * fills the groups, and the lists are ordered afterwards. The lists hold pointers into the
 * caller's vector, which must outlive the dashboard and must not be resized meanwhile.
 */
#include "wycenix/domain/OfferDashboard.h"

#include "wycenix/domain/DateFormat.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace wycenix {

namespace {

constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::size_t kRecentCount = 8;

// Local midnight at the start of the day `days` after the day of `nowMs`.
std::int64_t localMidnightAfter(std::int64_t nowMs, int days)
{
    std::tm day = localTimeOf(nowMs);
    // Moving the calendar day, not adding multiples of 24 hours, keeps the result at midnight when
    // the clocks change in between. mktime normalises a day past the end of the month.
    day.tm_mday += days;
    day.tm_hour = day.tm_min = day.tm_sec = 0;
    day.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&day)) * 1000;
}

// Statuses other than accepted and rejected count as open, unknown ones included.
bool isOpen(const OfferSummary& offer)
{
    return offer.status != kOfferAccepted && offer.status != kOfferRejected;
}

// Gives nothing both for a missing date and for one that cannot be parsed.
std::optional<std::int64_t> validUntilMs(const OfferSummary& offer)
{
    return offer.validUntil ? parseDateText(*offer.validUntil) : std::nullopt;
}

bool acceptedInMonthOf(const OfferSummary& offer, std::int64_t nowMs)
{
    if (!offer.acceptedAt)
        return false;
    const std::optional<std::int64_t> at = parseDateText(*offer.acceptedAt);
    if (!at)
        return false;
    // Compares year and month in local time, so a win in the same month of another year does not
    // count.
    const std::tm then = localTimeOf(*at), now = localTimeOf(nowMs);
    return then.tm_year == now.tm_year && then.tm_mon == now.tm_mon;
}

void add(OfferTally& tally, const OfferSummary& offer)
{
    tally.value += offer.discountedValue;
    ++tally.count;
}

// Dereferences the parsed date unchecked: pass only offers for which validUntilMs gives a value,
// as buildOfferDashboard does.
void sortByValidity(std::vector<const OfferSummary*>& offers)
{
    std::stable_sort(offers.begin(), offers.end(), [](const OfferSummary* a, const OfferSummary* b) {
        return *validUntilMs(*a) < *validUntilMs(*b);
    });
}

} // namespace

OfferDashboard buildOfferDashboard(const std::vector<OfferSummary>& offers, std::int64_t nowMs)
{
    OfferDashboard board;
    // At 15:00 on 10 March the horizon is 00:00 on 24 March, and an offer valid until exactly then
    // still counts as expiring.
    const std::int64_t horizon = localMidnightAfter(nowMs, 14);
    for (const OfferSummary& offer : offers) {
        if (offer.status == kOfferDraft)
            add(board.drafts, offer);
        if (offer.status == kOfferSent) {
            add(board.awaiting, offer);
            board.awaitingDecision.push_back(&offer);
        }
        if (offer.status == kOfferAccepted && acceptedInMonthOf(offer, nowMs))
            add(board.wonThisMonth, offer);
        // Separate from the status tallies above, so a draft or sent offer can also appear as
        // overdue or expiring.
        const std::optional<std::int64_t> until = validUntilMs(offer);
        if (isOpen(offer) && until) {
            if (*until < nowMs)
                board.overdue.push_back(&offer);
            else if (*until > nowMs && *until <= horizon)
                board.expiring.push_back(&offer);
        }
    }
    // Undated offers come first, the rest by validity. The dates are compared as text, so an entry
    // that cannot be parsed needs no special case here.
    std::stable_sort(board.awaitingDecision.begin(), board.awaitingDecision.end(),
                     [](const OfferSummary* a, const OfferSummary* b) {
                         if (!a->validUntil || !b->validUntil)
                             return !a->validUntil && b->validUntil;
                         return *a->validUntil < *b->validUntil;
                     });
    sortByValidity(board.overdue);
    sortByValidity(board.expiring);
    for (const OfferSummary& offer : offers)
        board.recent.push_back(&offer);
    // Only the first eight places need sorting; the minimum keeps the end within a shorter list.
    const auto recentEnd =
        board.recent.begin() + static_cast<std::ptrdiff_t>(std::min(board.recent.size(), kRecentCount));
    // Stable on equal times: the earlier in the list stays first.
    std::partial_sort(board.recent.begin(), recentEnd, board.recent.end(),
                      [&](const OfferSummary* a, const OfferSummary* b) {
                          // Newest first. partial_sort is not stable by itself; since the pointers
                          // all lead into one vector, comparing addresses restores list order on
                          // ties.
                          return a->updatedAt != b->updatedAt ? a->updatedAt > b->updatedAt : a < b;
                      });
    board.recent.erase(recentEnd, board.recent.end());
    return board;
}

std::optional<std::int64_t> daysLeft(const std::string& validUntil, std::int64_t nowMs)
{
    const std::optional<std::int64_t> until = parseDateText(validUntil);
    if (!until)
        return std::nullopt;
    // Rounds up, so one hour left counts as 1 day, one hour past as 0 and 25 hours past as -1.
    return static_cast<std::int64_t>(std::ceil(static_cast<double>(*until - nowMs) / kDayMs));
}

std::string offerCountText(int count)
{
    return std::to_string(count) + (count == 1 ? " oferta" : " ofert");
}

} // namespace wycenix
