#pragma once

#include "wycenix/domain/OfferSheet.h"

#include <QImage>

class QPainter;

namespace wycenix {

// Lays out and paints the offer document for both the screen and the PDF; measuring and painting
// walk the same code, so the height asked for is the height painted.
class OfferSheetPainter {
public:
    explicit OfferSheetPainter(OfferSheet sheet);

    // The sheet's height in layout pixels when it is `width` layout pixels wide.
    double height(double width) const;
    // Paints the sheet from (0, 0) in the painter's current coordinates.
    void paint(QPainter& painter, double width) const;

    const OfferSheet& sheet() const { return m_sheet; }

private:
    double layout(QPainter* painter, double width) const;

    OfferSheet m_sheet;
    QImage m_logo;
};

} // namespace wycenix
