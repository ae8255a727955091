#pragma once

#include "OfferSheetPainter.h"

#include <QByteArray>

namespace wycenix {

// The layout width the PDF page is drawn at: the widest sheet the screen shows, scaled to 210 mm.
inline constexpr double kSheetLayoutWidth = 900;
inline constexpr double kSheetPageWidthMm = 210;
// Readers refuse pages taller than 14,400 points (200 inches); a longer sheet continues on more pages.
inline constexpr double kSheetPageMaxHeightMm = 5080;

// The sheet as a PDF of vector text, 210 mm wide: one page as tall as the sheet, or, for a sheet
// taller than readers show, pages of at most 5,080 mm split between table rows.
QByteArray sheetPdf(const OfferSheetPainter& sheet);

} // namespace wycenix
