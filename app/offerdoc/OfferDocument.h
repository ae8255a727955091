#pragma once

#include "PdfComposer.h"
#include "wycenix/core/Result.h"
#include "wycenix/domain/Client.h"
#include "wycenix/domain/CompanyInfo.h"
#include "wycenix/domain/Offer.h"

#include <QByteArray>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wycenix {

// A drawing to append behind the sheet, with the price stamped on each of its pages.
struct DrawingToAppend {
    std::filesystem::path path;
    std::string file; // the name the user knows it by
    std::vector<std::string> stampLines;
};

struct AppendedDrawing {
    std::string file;
    int pages = 0;
};

// A drawing left out of the document, told to the user with its Polish reason.
struct SkippedDrawing {
    std::string file;
    std::string reason; // "plik chroniony hasłem", "plik uszkodzony", "brak pliku"
};

struct OfferDocument {
    QByteArray pdf; // empty when the document went to a sink or a file
    int pages = 0;
    int offerPages = 0;
    std::vector<AppendedDrawing> drawings;
    std::vector<SkippedDrawing> skipped;
};

// The PDF drawings of the quoted components, in offer order, from the offer's folder. A STEP model
// named as a component's drawing is passed over without a word.
std::vector<DrawingToAppend> drawingsToAppend(const Offer& offer, const std::filesystem::path& offerFolder,
                                              std::string_view baseCurrency);

// The sheet's pages followed by every drawing that opens, each page stamped upright at the top left
// of what a reader shows. Drawings encrypted with an empty password are opened; the result is never
// encrypted. Throws std::runtime_error with a Polish text only when the sheet itself cannot be used.
// The PDF goes to `sink` as it is written.
OfferDocument assembleOfferDocument(const QByteArray& sheetPdf, const std::vector<DrawingToAppend>& drawings,
                                    const PdfSink& sink);
// The same, with the PDF in `pdf`.
OfferDocument assembleOfferDocument(const QByteArray& sheetPdf, const std::vector<DrawingToAppend>& drawings);

// The whole printed offer of `offer`, whose folder is `offerFolder`: the sheet and its drawings.
OfferDocument offerDocument(const Offer& offer, const CompanyInfo& company,
                            const std::optional<Client>& client, std::string_view baseCurrency,
                            const std::filesystem::path& offerFolder);

// The same written to `target` by atomic replace as it is made, never held whole in memory. Fails
// with the system error text, or the Polish text of a sheet that cannot be used; then the previous
// file stays.
Result<OfferDocument> writeOfferDocument(const std::filesystem::path& target, const Offer& offer,
                                         const CompanyInfo& company, const std::optional<Client>& client,
                                         std::string_view baseCurrency,
                                         const std::filesystem::path& offerFolder);

} // namespace wycenix
