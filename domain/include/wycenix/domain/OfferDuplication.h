#pragma once

#include "wycenix/domain/Offer.h"
#include "wycenix/domain/OfferContext.h"

#include <optional>
#include <string>

namespace wycenix {

struct DuplicateOptions {
    std::optional<std::string> title;
    std::optional<std::optional<std::string>> clientId; // given (null included) replaces the source's
    std::optional<std::string> validUntil;
};

// A new draft copy of `source` under `number`: every field and component copied, the components
// back in draft with new ids for them, their machining steps and other costs (their external
// services keep their catalog ids, so enabled services stay enabled), and no printed document or
// production order of its own. The drawings keep their names; the caller copies the files.
Offer duplicatedOffer(const Offer& source, const DuplicateOptions& options, const std::string& number,
                      const OfferContext& context);

} // namespace wycenix
