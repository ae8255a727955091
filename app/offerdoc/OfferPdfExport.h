#pragma once

#include "OfferDocument.h"
#include "wycenix/core/Result.h"
#include "wycenix/domain/Identifiers.h"

namespace wycenix {

class OfferStore;
class PlatformBridge;
struct AppSettings;

// What one export of an offer's PDF did.
struct OfferPdfExport {
    OfferDocument document;
    // The offer saved with its new `pdfGeneratedAt`; nullopt when drawings were left out (the next
    // opening exports and warns again) or the offer was edited while the export ran.
    std::optional<Offer> recorded;
};

// Writes "Oferta-" + number + ".pdf" into the offer's folder through the core (atomic replace, so a
// failure keeps the previous file), then records the export on the store's record, but only while
// that record still has the `updatedAt` the document was made from. Fails with one Polish text.
Result<OfferPdfExport> exportOfferPdf(PlatformBridge& bridge, OfferStore& offers, const AppSettings& settings,
                                      const std::string& workspace, const Offer& offer,
                                      const Sources& sources);

} // namespace wycenix
