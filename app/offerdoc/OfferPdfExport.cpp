#include "OfferPdfExport.h"

#include "platform/PlatformBridge.h"
#include "stores/OfferStore.h"
#include "wycenix/core/Base64.h"
#include "wycenix/domain/AppSettings.h"
#include "wycenix/domain/FileNames.h"

#include <filesystem>

namespace wycenix {

Result<OfferPdfExport> exportOfferPdf(PlatformBridge& bridge, OfferStore& offers, const AppSettings& settings,
                                      const std::string& workspace, const Offer& offer,
                                      const Sources& sources)
{
    OfferPdfExport outcome;
    try {
        const auto client = offer.clientId ? offers.clientById(*offer.clientId) : std::nullopt;
        outcome.document =
            offerDocument(offer, settings.company, client, settings.defaultCurrency,
                          std::filesystem::path(workspace) / std::filesystem::u8path(offer.folder));
    } catch (const std::exception& fault) {
        return Error{fault.what()};
    }
    const QByteArray& pdf = outcome.document.pdf;
    const auto saved = bridge.savePdfFile(
        workspace, offer.folder, offerDocumentFileName(offer.number),
        encodeBase64(std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size()))));
    if (!saved)
        return Error{saved.error()};
    if (!outcome.document.skipped.empty())
        return outcome;
    std::optional<Offer> current = offers.offerById(offer.id);
    if (!current || current->updatedAt != offer.updatedAt)
        return outcome;
    current->pdfGeneratedAt = nowIso(sources);
    auto recorded = offers.saveOffer(*current);
    if (!recorded)
        return Error{recorded.error()};
    outcome.recorded = std::move(recorded).value();
    return outcome;
}

} // namespace wycenix
