#include "SheetPdf.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

namespace wycenix {

QByteArray sheetPdf(const OfferSheetPainter& sheet)
{
    const double layoutHeight = sheet.height(kSheetLayoutWidth);
    const double heightMm = std::ceil(layoutHeight * kSheetPageWidthMm / kSheetLayoutWidth);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(720);
        writer.setPageSize(QPageSize(QSizeF(kSheetPageWidthMm, heightMm), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("Wycenix"));
        writer.setTitle(QStringLiteral("Oferta ") + QString::fromStdString(sheet.sheet().number));
        QPainter painter(&writer);
        const double scale = writer.width() / kSheetLayoutWidth;
        painter.scale(scale, scale);
        sheet.paint(painter, kSheetLayoutWidth);
    }
    return bytes;
}

} // namespace wycenix
