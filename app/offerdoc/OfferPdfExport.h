#pragma once

#include "OfferDocument.h"
#include "wycenix/core/Result.h"
#include "wycenix/domain/Identifiers.h"

namespace wycenix {

class OfferStore;
class PlatformBridge;
struct AppSettings;

// Builds the offer's document and writes it as "Oferta-" + number + ".pdf" into the offer's folder
// through the core (atomic replace, so a failure keeps the previous file). Reads no store, so it
// runs on a worker; `client` is the offer's client looked up beforehand. Fails with one Polish text.
Result<OfferDocument> writeOfferPdf(PlatformBridge& bridge, const AppSettings& settings,
                                    const std::optional<Client>& client, const std::string& workspace,
                                    const Offer& offer);

// Records a written document as the offer's `pdfGeneratedAt`, but only while the store's record
// still has the `updatedAt` of `exportedFrom`, so an export never overwrites an edit. The saved
// offer; nullopt when drawings were left out (the next opening exports and warns again) or the
// offer was edited meanwhile.
Result<std::optional<Offer>> recordOfferPdf(OfferStore& offers, const Offer& exportedFrom,
                                            const OfferDocument& document, const Sources& sources);

} // namespace wycenix
