#pragma once

#include "OfferSheetPainter.h"

#include <QByteArray>

namespace wycenix {

// The layout width the PDF page is drawn at: the widest sheet the screen shows, scaled to 210 mm.
inline constexpr double kSheetLayoutWidth = 900;
inline constexpr double kSheetPageWidthMm = 210;

// The sheet as a one-page PDF of vector text, 210 mm wide and as tall as the sheet.
QByteArray sheetPdf(const OfferSheetPainter& sheet);

} // namespace wycenix
