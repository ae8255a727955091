#include "OfferDocument.h"

#include "PdfComposer.h"
#include "SheetPdf.h"
#include "wycenix/domain/DrawingStamp.h"
#include "wycenix/domain/FileNames.h"

#include <QFile>
#include <qpdf/QPDFExc.hh>
#include <stdexcept>

namespace wycenix {

std::vector<DrawingToAppend> drawingsToAppend(const Offer& offer, const std::filesystem::path& offerFolder,
                                              std::string_view baseCurrency)
{
    std::vector<DrawingToAppend> drawings;
    for (const OfferComponent& component : offer.components)
        if (component.status == kComponentQuoted && isPdfFile(component.pdf))
            drawings.push_back({offerFolder / std::filesystem::u8path(component.pdf), component.pdf,
                                stampLines(component, offer, baseCurrency)});
    return drawings;
}

OfferDocument assembleOfferDocument(const QByteArray& sheetPdf, const std::vector<DrawingToAppend>& drawings)
{
    OfferDocument document;
    PdfComposer composer;
    try {
        composer.appendGenerated(sheetPdf);
        document.offerPages = composer.pageCount();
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
            const int before = composer.pageCount();
            composer.appendDrawing(file.readAll(), drawing.file, drawing.stampLines);
            document.drawings.push_back({drawing.file, composer.pageCount() - before});
        } catch (const QPDFExc& fault) {
            document.skipped.push_back({drawing.file, fault.getErrorCode() == qpdf_e_password
                                                          ? "plik chroniony hasłem"
                                                          : "plik uszkodzony"});
        } catch (const std::exception&) {
            document.skipped.push_back({drawing.file, "plik uszkodzony"});
        }
    }
    document.pdf = composer.write();
    document.pages = composer.pageCount();
    return document;
}

OfferDocument offerDocument(const Offer& offer, const CompanyInfo& company,
                            const std::optional<Client>& client, std::string_view baseCurrency,
                            const std::filesystem::path& offerFolder)
{
    const QByteArray sheet = sheetPdf(OfferSheetPainter(offerSheet(offer, company, client, baseCurrency)));
    return assembleOfferDocument(sheet, drawingsToAppend(offer, offerFolder, baseCurrency));
}

} // namespace wycenix
