#pragma once

#include "wycenix/domain/OfferComponent.h"
#include "wycenix/domain/OfferContext.h"

#include <optional>
#include <string>

namespace wycenix {

// A component for a drawing that has none yet: titled after the file (or "Komponent N" for the
// drawing at position N when the file name gives no title), one empty machining step with the
// default rates, the four default services switched off, the default margin.
OfferComponent newComponent(const std::string& file, int position,
                            const std::optional<std::string>& pairedStep, const OfferContext& context);

} // namespace wycenix
