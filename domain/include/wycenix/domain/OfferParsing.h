#pragma once

#include "wycenix/domain/Offer.h"
#include "wycenix/domain/OfferContext.h"

#include <optional>
#include <string>
#include <vector>

namespace wycenix {

// The offer of one offer folder as the offer list holds it: the stored document (or, when there is
// none or it does not parse, the fallback record titled after the folder), with the folder name
// from disk, its status history rebuilt when missing, old components migrated and the components
// reconciled with the folder's drawing files. Nothing of this is written back until the next save.
Offer parseOffer(const std::string& folder, const std::optional<std::string>& documentText,
                 const std::vector<std::string>& drawingNames, const OfferContext& context);
// The same with the document already parsed: its object, or nothing when there is no usable one.
Offer parseOfferDocument(const std::string& folder, std::optional<Json> document,
                         const std::vector<std::string>& drawingNames, const OfferContext& context);

// The record of a folder without a readable `oferta.json`.
Offer fallbackOffer(const std::string& folder, const OfferContext& context);

// A stored history stays as it is; a missing or empty one is rebuilt from the offer's timestamps:
// "draft" at its creation, then its current status at its last update. Rebuilt entries have no `by`.
std::vector<StatusChange> rebuildStatusHistory(const Offer& offer, const Sources& sources);

// A stored component from before machining became a list: the old machining object becomes the one
// step of a list (named "Frezowanie" unless it had a name of its own), and `otherCosts` that is not a
// list becomes an empty list.
Json migrateComponent(Json component, const Sources& sources);

} // namespace wycenix
