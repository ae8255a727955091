#pragma once

#include "wycenix/domain/OfferSummary.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wycenix {

// A figure tile: the summed discounted values (base currency) and how many offers they are.
struct OfferTally {
    double value = 0;
    int count = 0;
};

// What the dashboard derives from the offers at one moment.
struct OfferDashboard {
    OfferTally drafts;
    OfferTally awaiting;     // status "sent"
    OfferTally wonThisMonth; // last acceptance in the current local calendar month
    // The lists point into the offers the dashboard was built from (no copies).
    std::vector<const OfferSummary*> awaitingDecision; // "sent", by validUntil as text, without one first
    std::vector<const OfferSummary*> overdue;          // open offers past their validity, earliest first
    std::vector<const OfferSummary*> expiring;         // open, valid until at most local midnight 14 days on
    std::vector<const OfferSummary*> recent;           // the 8 last changed
};

// The dashboard of `offers`, whose lists stay valid while `offers` does.
OfferDashboard buildOfferDashboard(const std::vector<OfferSummary>& offers, std::int64_t nowMs);

// Whole days left until `validUntil`, rounded up (0.2 days → 1, 0.5 days past → 0); nothing when
// the text is no date.
std::optional<std::int64_t> daysLeft(const std::string& validUntil, std::int64_t nowMs);

// "1 oferta", "0 ofert", "2 ofert", "5 ofert".
std::string offerCountText(int count);

} // namespace wycenix
