#pragma once

#include "wycenix/domain/OfferSheet.h"

#include <QImage>
#include <vector>

class QPainter;

namespace wycenix {

class SheetPass;

// The part of the sheet one printed page holds: layout rows [top, bottom), after `lead` pixels of
// top margin (a continuation page; it repeats the table's header row when it starts among the
// component rows) and before `trail` pixels of bottom margin.
struct SheetPage {
    double top = 0;
    double bottom = 0;
    double lead = 0;
    double trail = 0;
    bool repeatsTableHeader = false;
    double height() const { return lead + bottom - top + trail; }
};

// Lays out and paints the offer document for both the screen and the PDF; measuring and painting
// walk the same code, so the height asked for is the height painted.
class OfferSheetPainter {
public:
    explicit OfferSheetPainter(OfferSheet sheet);

    // The sheet's height in layout pixels when it is `width` layout pixels wide.
    double height(double width) const;
    // Paints the sheet from (0, 0) in the painter's current coordinates.
    void paint(QPainter& painter, double width) const;
    // The sheet cut into pages at most `maxHeight` layout pixels tall, between component rows or
    // between the blocks after the table; one page when it fits.
    std::vector<SheetPage> pages(double width, double maxHeight) const;
    // Paints one of `pages` from (0, 0), its margins included.
    void paintPage(QPainter& painter, double width, const SheetPage& page) const;

    const OfferSheet& sheet() const { return m_sheet; }

private:
    double layout(const SheetPass& pass, double width) const;

    OfferSheet m_sheet;
    QImage m_logo;
};

} // namespace wycenix
