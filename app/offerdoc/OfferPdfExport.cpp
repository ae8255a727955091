/*
 * Exports an offer's PDF through the platform bridge and, as a separate step, notes the export
 * time in the store. The first function needs no store and returns the document; the second takes
 * that document together with the offer it was made from. Expected failures come back as an Error.
 */
#include "OfferPdfExport.h"

#include "platform/PlatformBridge.h"
#include "stores/OfferStore.h"
#include "wycenix/core/Base64.h"
#include "wycenix/domain/AppSettings.h"
#include "wycenix/domain/FileNames.h"

#include <filesystem>

namespace wycenix {

Result<OfferDocument> writeOfferPdf(PlatformBridge& bridge, const AppSettings& settings,
                                    const std::optional<Client>& client, const std::string& workspace,
                                    const Offer& offer)
{
    OfferDocument document;
    try {
        // Assembly reports an unusable sheet by throwing, so the exception is converted here to
        // the Result that callers check.
        document = offerDocument(offer, settings.company, client, settings.defaultCurrency,
                                 std::filesystem::path(workspace) / std::filesystem::u8path(offer.folder));
    } catch (const std::exception& fault) {
        return Error{fault.what()};
    }
    const QByteArray& pdf = document.pdf;
    // The bridge takes the file as Base64 text. The view points into `document.pdf`, which
    // therefore has to stay untouched until the encoding is done.
    const auto saved = bridge.savePdfFile(
        workspace, offer.folder, offerDocumentFileName(offer.number),
        encodeBase64(std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size()))));
    if (!saved)
        return Error{saved.error()};
    return document;
}

Result<std::optional<Offer>> recordOfferPdf(OfferStore& offers, const Offer& exportedFrom,
                                            const OfferDocument& document, const Sources& sources)
{
    if (!document.skipped.empty())
        return std::optional<Offer>{};
    std::optional<Offer> current = offers.offerById(exportedFrom.id);
    // An empty optional is a success with nothing recorded, unlike an Error from a failed save. It
    // also covers an offer that is no longer in the store.
    if (!current || current->updatedAt != exportedFrom.updatedAt)
        return std::optional<Offer>{};
    current->pdfGeneratedAt = nowIso(sources);
    auto recorded = offers.saveOffer(*current);
    if (!recorded)
        return Error{recorded.error()};
    return std::optional<Offer>{std::move(recorded).value()};
}

} // namespace wycenix
