#pragma once

#include "wycenix/domain/Offer.h"
#include "wycenix/domain/OfferContext.h"

#include <optional>
#include <string>

namespace wycenix {

// Why a draft offer cannot leave "draft" yet (the first failing check), or nothing when it can:
// every component quoted, then title, client, payment conditions and preparer filled in.
std::optional<std::string> statusError(const Offer& offer);

// An offer in any status but "draft" may move to any status; a draft only once statusError is clear.
bool canChangeStatus(const Offer& offer);

// The record a save stores: `given` with `updatedAt` now and, when its status differs from the one
// the offer was held with (`heldStatus`; nothing for an offer not held yet), one history entry for
// the new status by the active user.
Offer savedOffer(Offer given, const std::optional<std::string>& heldStatus, const OfferContext& context);

} // namespace wycenix
