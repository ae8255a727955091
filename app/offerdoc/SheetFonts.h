#pragma once

#include <QFont>

namespace wycenix {

// The printed documents' one typeface (offer and job cards), DejaVu Sans (regular and bold) from the
// program's own resources. A TrueType font, so the PDF writer embeds glyphs whose text extracts again
// ("-", ":", "—", amounts with their no-break spaces) on every workstation alike.
QFont sheetFont(double pixelSize, bool bold = false);

} // namespace wycenix
