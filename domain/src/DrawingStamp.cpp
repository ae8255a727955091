/*
 * Prepares a price stamp for a drawing: its lines of text, the box and baselines that hold them,
 * and the page area they go on. The layout is worked out for an upright page with its origin at
 * the lower left and y pointing up. visiblePage supplies the size of that page, and uprightMatrix
 * maps the layout back into the page's own, possibly rotated, coordinates.
 */
#include "wycenix/domain/DrawingStamp.h"

#include "wycenix/domain/CostModel.h"
#include "wycenix/domain/MoneyFormat.h"
#include "wycenix/domain/NumberFormat.h"
#include "wycenix/domain/OfferTotals.h"

#include <algorithm>

namespace wycenix {

std::vector<std::string> stampLines(const OfferComponent& component, const Offer& offer,
                                    std::string_view baseCurrency)
{
    const CostBreakdown cost = computeComponentCost(component);
    const double rate = rateFor(offer, baseCurrency);
    // Dividing by the rate turns the base currency into the offer's: 430 at a rate of 4.3 is 100.
    std::vector<std::string> lines{"Cena jedn.: " + formatMoney(cost.unitPrice / rate, offer.currency)};
    if (component.quantity > 1)
        lines.push_back(formatNumber(component.quantity) +
                        " szt.: " + formatMoney(cost.totalPrice / rate, offer.currency));
    return lines;
}

// Widths are given for a font size of 1 and scaled here, so text can be measured before its size
// is known.
StampGeometry stampGeometry(double visibleHeight, std::span<const double> lineWidthsPerPoint)
{
    StampGeometry g;
    // One fiftieth of the height, kept between 10 and 20: a page 842 high gets 16.84.
    g.fontSize = std::max(10.0, std::min(20.0, visibleHeight / 50));
    g.pitch = 1.6 * g.fontSize;
    g.inset = 0.75 * g.fontSize;
    g.margin = 1.5 * g.fontSize;
    double widest = 0;
    for (double width : lineWidthsPerPoint)
        widest = std::max(widest, width * g.fontSize);
    const auto lineCount = static_cast<double>(lineWidthsPerPoint.size());
    g.boxWidth = widest + 2 * g.inset;
    g.boxHeight = lineCount * g.pitch + 2 * g.inset;
    g.boxX = g.margin;
    // The top edge of the box ends up one margin below the top of the page.
    g.boxY = visibleHeight - g.margin - g.boxHeight;
    // The first line gets the highest baseline and the last one sits an inset above the bottom of
    // the box.
    for (std::size_t i = 0; i < lineWidthsPerPoint.size(); ++i)
        g.baselines.push_back(
            {g.margin + g.inset, g.boxY + g.inset + (lineCount - 1 - static_cast<double>(i)) * g.pitch});
    return g;
}

VisiblePage visiblePage(const PageRect& mediaBox, const std::optional<PageRect>& cropBox, long rotate)
{
    // The corners of a box may come in any order, so they are sorted before widths are taken or
    // boxes intersected.
    const auto normal = [](const PageRect& r) {
        return PageRect{std::min(r.x0, r.x1), std::min(r.y0, r.y1), std::max(r.x0, r.x1),
                        std::max(r.y0, r.y1)};
    };
    const PageRect media = normal(mediaBox);
    PageRect area = media;
    if (cropBox) {
        const PageRect crop = normal(*cropBox);
        const PageRect clipped{std::max(crop.x0, media.x0), std::max(crop.y0, media.y0),
                               std::min(crop.x1, media.x1), std::min(crop.y1, media.y1)};
        // A crop box outside the media box is ignored, as readers do.
        if (clipped.width() > 0 && clipped.height() > 0)
            area = clipped;
    }
    VisiblePage page;
    page.area = area;
    // Negative angles wrap round and others drop to a multiple of 90: -90 becomes 270, 100 becomes
    // 90.
    page.rotation = static_cast<int>(((rotate % 360) + 360) % 360 / 90 * 90);
    const bool turned = page.rotation == 90 || page.rotation == 270;
    page.width = turned ? area.height() : area.width();
    page.height = turned ? area.width() : area.height();
    return page;
}

// The values are a, b, c, d, e, f with x' = a·x + c·y + e and y' = b·x + d·y + f. At 90 degrees
// the upright origin lands on (x1, y0), the corner shown at the lower left.
std::array<double, 6> VisiblePage::uprightMatrix() const
{
    switch (rotation) {
    case 90:
        return {0, 1, -1, 0, area.x1, area.y0};
    case 180:
        return {-1, 0, 0, -1, area.x1, area.y1};
    case 270:
        return {0, -1, 1, 0, area.x0, area.y1};
    default:
        return {1, 0, 0, 1, area.x0, area.y0};
    }
}

} // namespace wycenix
