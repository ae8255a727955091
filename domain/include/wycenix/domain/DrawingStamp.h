#pragma once

#include "wycenix/domain/Offer.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wycenix {

// The price printed on every page of a component's drawing: the unit price, and for more than one
// piece the quantity with the line value; amounts in the offer currency.
std::vector<std::string> stampLines(const OfferComponent& component, const Offer& offer,
                                    std::string_view baseCurrency);

struct StampPoint {
    double x = 0;
    double y = 0;
    bool operator==(const StampPoint&) const = default;
};

// The stamp box in the coordinates of the visible page (points, origin bottom left).
struct StampGeometry {
    double fontSize = 0;
    double pitch = 0;
    double inset = 0;
    double margin = 0;
    double boxX = 0;
    double boxY = 0;
    double boxWidth = 0;
    double boxHeight = 0;
    std::vector<StampPoint> baselines; // one per line, top line first
};

// `lineWidthsPerPoint`: each line's width at a font size of 1 point (widths scale with the size).
StampGeometry stampGeometry(double visibleHeight, std::span<const double> lineWidthsPerPoint);

struct PageRect {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
    bool operator==(const PageRect&) const = default;
};

// What a reader shows of a PDF page: the crop box clipped to the media box, turned by /Rotate.
struct VisiblePage {
    PageRect area;    // in the page's own coordinates
    int rotation = 0; // 0, 90, 180 or 270, clockwise as shown
    double width = 0; // as seen, after the turn
    double height = 0;
    // The matrix a b c d e f that maps upright visible coordinates into the page's own, so a
    // drawing made upright lands upright as the page is shown.
    std::array<double, 6> uprightMatrix() const;
};

VisiblePage visiblePage(const PageRect& mediaBox, const std::optional<PageRect>& cropBox, long rotate);

} // namespace wycenix
