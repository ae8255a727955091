/*
 * Builds the printed offer as one PDF: the painted sheet first, then the PDF drawings of its
 * quoted components with their price stamps. Both entry points that start from an offer make the
 * sheet and the drawing list, then hand them to the assembling function. That function pushes
 * everything through one PdfComposer and writes to a sink, which either collects bytes in memory
 * or feeds an atomic file replacement. A problem with the sheet ends the work with an exception,
 * while a drawing that cannot be opened or appended becomes an entry in `skipped` and the rest
 * goes on.
 */
#include "OfferDocument.h"

#include "PdfComposer.h"
#include "SheetPdf.h"
#include "wycenix/core/AtomicReplace.h"
#include "wycenix/domain/DrawingStamp.h"
#include "wycenix/domain/FileNames.h"

#include <QFile>
#include <qpdf/QPDFExc.hh>
#include <stdexcept>

namespace wycenix {
namespace {

QByteArray offerSheetPdf(const Offer& offer, const CompanyInfo& company, const std::optional<Client>& client,
                         std::string_view baseCurrency)
{
    return sheetPdf(OfferSheetPainter(offerSheet(offer, company, client, baseCurrency)));
}

// The whole of an open file, read in one go into a buffer of its size.
QByteArray wholeFile(QFile& file)
{
    QByteArray bytes = file.read(file.size());
    if (!file.atEnd()) // it grew meanwhile
        bytes += file.readAll();
    return bytes;
}

} // namespace

std::vector<DrawingToAppend> drawingsToAppend(const Offer& offer, const std::filesystem::path& offerFolder,
                                              std::string_view baseCurrency)
{
    std::vector<DrawingToAppend> drawings;
    // A component has to pass both tests, so an unquoted one adds no drawing even if it names a
    // PDF. The stored name is read as UTF-8 for the path and kept unchanged as the label used in
    // reports.
    for (const OfferComponent& component : offer.components)
        if (component.status == kComponentQuoted && isPdfFile(component.pdf))
            drawings.push_back({offerFolder / std::filesystem::u8path(component.pdf), component.pdf,
                                stampLines(component, offer, baseCurrency)});
    return drawings;
}

OfferDocument assembleOfferDocument(const QByteArray& sheetPdf, const std::vector<DrawingToAppend>& drawings,
                                    const PdfSink& sink)
{
    OfferDocument document;
    PdfComposer composer;
    // Stamp preparation shares this try block with the sheet, so a fault there is also reported as
    // a failure of the offer's own pages.
    try {
        composer.appendGenerated(sheetPdf);
        document.offerPages = composer.pageCount();
        // Drawn while little else is held in memory.
        std::vector<std::vector<std::string>> stampTexts;
        for (const DrawingToAppend& drawing : drawings)
            stampTexts.push_back(drawing.stampLines);
        // Takes the stamp texts of the whole list before the first drawing is opened, including
        // those of drawings that end up skipped below.
        composer.prepareStamps(stampTexts);
    } catch (const std::exception& fault) {
        throw std::runtime_error(std::string("Nie udało się złożyć strony oferty: ") + fault.what());
    }
    for (const DrawingToAppend& drawing : drawings) {
        QFile file(QString::fromStdString(drawing.path.string()));
        if (!file.open(QIODevice::ReadOnly)) {
            document.skipped.push_back({drawing.file, "brak pliku"});
            continue;
        }
        try {
            // The count before and after gives the drawing's own pages: 2 before and 5 after
            // records 3. The entry is added after appendDrawing returns, so a drawing that throws
            // is listed under `skipped` alone.
            const int before = composer.pageCount();
            composer.appendDrawing(wholeFile(file), drawing.file, drawing.stampLines);
            document.drawings.push_back({drawing.file, composer.pageCount() - before});
        } catch (const QPDFExc& fault) {
            // QPDFExc is itself a std::exception, so its handler has to stand before the general
            // one; otherwise a password-protected file would be reported as damaged.
            document.skipped.push_back({drawing.file, fault.getErrorCode() == qpdf_e_password
                                                          ? "plik chroniony hasłem"
                                                          : "plik uszkodzony"});
        } catch (const std::exception&) {
            document.skipped.push_back({drawing.file, "plik uszkodzony"});
        }
    }
    document.pages = composer.pageCount();
    // Runs outside the try blocks above, so an exception thrown by the sink reaches the caller
    // without the sheet's error prefix.
    composer.write(sink);
    return document;
}

OfferDocument assembleOfferDocument(const QByteArray& sheetPdf, const std::vector<DrawingToAppend>& drawings)
{
    QByteArray pdf;
    // The bytes gather in a separate buffer because `document` gets its value when the call
    // returns. They are moved in afterwards, so the result holds both the page lists and the PDF.
    OfferDocument document = assembleOfferDocument(sheetPdf, drawings, [&pdf](std::string_view piece) {
        pdf.append(piece.data(), static_cast<qsizetype>(piece.size()));
    });
    document.pdf = std::move(pdf);
    return document;
}

OfferDocument offerDocument(const Offer& offer, const CompanyInfo& company,
                            const std::optional<Client>& client, std::string_view baseCurrency,
                            const std::filesystem::path& offerFolder)
{
    return assembleOfferDocument(offerSheetPdf(offer, company, client, baseCurrency),
                                 drawingsToAppend(offer, offerFolder, baseCurrency));
}

Result<OfferDocument> writeOfferDocument(const std::filesystem::path& target, const Offer& offer,
                                         const CompanyInfo& company, const std::optional<Client>& client,
                                         std::string_view baseCurrency,
                                         const std::filesystem::path& offerFolder)
{
    // Lives outside the lambda so that the page counts and skipped list survive it. It is returned
    // after the replacement has succeeded, with `pdf` empty because the chunks went straight to
    // the file.
    OfferDocument document;
    const auto written = replaceFileAtomically(target, [&](const ChunkWriter& write) -> Result<void> {
        // The sink lambda returns nothing, so a failed chunk is turned into an exception that
        // carries its error text; without that the composer would go on writing after a failed
        // write.
        document = assembleOfferDocument(offerSheetPdf(offer, company, client, baseCurrency),
                                         drawingsToAppend(offer, offerFolder, baseCurrency),
                                         [&write](std::string_view piece) {
                                             if (auto done = write(piece); !done)
                                                 throw std::runtime_error(done.error());
                                         });
        return {};
    });
    if (!written)
        return Error{written.error()};
    return document;
}

} // namespace wycenix
