/*
 * Turns a sheet into PDF bytes: the painter cuts it into pages in layout pixels, and each becomes
 * a PDF page of equal width and its own height.
 */
#include "SheetPdf.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

namespace wycenix {

QByteArray sheetPdf(const OfferSheetPainter& sheet)
{
    const std::vector<SheetPage> pages =
        sheet.pages(kSheetLayoutWidth, kSheetPageMaxHeightMm * kSheetLayoutWidth / kSheetPageWidthMm);
    const auto pageSize = [](const SheetPage& page) {
        // Rounds up so the page is not shorter than its content: 1000 layout pixels are 233.3 mm
        // and get a 234 mm page.
        const double heightMm = std::ceil(page.height() * kSheetPageWidthMm / kSheetLayoutWidth);
        return QPageSize(QSizeF(kSheetPageWidthMm, heightMm), QPageSize::Millimeter);
    };
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // Leaving this block destroys the painter, then the writer, which completes the PDF before
        // the bytes are returned.
        QPdfWriter writer(&buffer);
        writer.setResolution(720);
        writer.setPageSize(pageSize(pages.front()));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("Wycenix"));
        writer.setTitle(QStringLiteral("Oferta ") + QString::fromStdString(sheet.sheet().number));
        QPainter painter(&writer);
        const double scale = writer.width() / kSheetLayoutWidth;
        painter.scale(scale, scale);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (i > 0) {
                // A size set here applies from the next page on, so it must come before newPage.
                writer.setPageSize(pageSize(pages[i]));
                writer.newPage();
            }
            sheet.paintPage(painter, kSheetLayoutWidth, pages[i]);
        }
    }
    return bytes;
}

} // namespace wycenix
