/*
 * Checks the price stamp put on a drawing: its text lines, the size and place of its box, and the
 * mapping from the page as shown to the page's own coordinates. Geometry is worked out in the
 * visible, upright page with y growing upward. The upright matrix then carries those points back
 * to a page that may be cropped or turned.
 */
#include "wycenix/domain/DrawingStamp.h"

#include <gtest/gtest.h>

using namespace wycenix;

namespace {

// The expected texts have a no-break space between amount and currency sign, which looks like a
// plain space in a failure message.
const std::string nbsp = "\u00A0";

// The one cost is 430 per part with no margin, so the unit price in PLN is 430 for whatever whole
// quantity is given.
Offer offerWith(double quantity, std::string currency = "PLN", double rate = 1)
{
    OfferComponent component;
    component.quantity = quantity;
    component.otherCosts = {OtherCost{.costPerPart = 430}};
    Offer offer;
    offer.currency = std::move(currency);
    offer.exchangeRate = rate;
    offer.components = {component};
    return offer;
}

} // namespace

TEST(DrawingStamp, OneLineForOnePieceTwoForMore)
{
    const Offer single = offerWith(1);
    EXPECT_EQ(stampLines(single.components[0], single, "PLN"),
              (std::vector<std::string>{"Cena jedn.: 430,00" + nbsp + "zł"}));
    // The amount is divided by the exchange rate: 430 / 4.3 = 100 euros per piece, and 500 for
    // five.
    const Offer five = offerWith(5, "EUR", 4.3);
    EXPECT_EQ(stampLines(five.components[0], five, "PLN"),
              (std::vector<std::string>{"Cena jedn.: 100,00" + nbsp + "€", "5 szt.: 500,00" + nbsp + "€"}));
}

TEST(DrawingStamp, FontSizeFollowsTheVisibleHeightWithinTenAndTwenty)
{
    // The size is 2 percent of the height, so 842 gives 16.84. A height of 400 would give 8 and is
    // raised to 10, and 2000 would give 40 and is held at 20.
    const struct {
        double height;
        double size;
    } cases[] = {{842, 16.84}, {400, 10}, {2000, 20}, {595, 11.9}};
    const double widths[] = {5};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(stampGeometry(c.height, widths).fontSize, c.size) << c.height;
}

TEST(DrawingStamp, BoxSitsAtTheTopLeftAndLinesRunDownward)
{
    // The widest line sets the box width: 160 plus an inset of 15 on both sides is 190. The height
    // is two pitches of 32 plus two insets, or 94.
    const double widths[] = {6, 8}; // at 1 pt; at 20 pt: 120 and 160
    const StampGeometry g = stampGeometry(2000, widths);
    EXPECT_DOUBLE_EQ(g.pitch, 32);
    EXPECT_DOUBLE_EQ(g.inset, 15);
    EXPECT_DOUBLE_EQ(g.margin, 30);
    EXPECT_DOUBLE_EQ(g.boxWidth, 190);
    EXPECT_DOUBLE_EQ(g.boxHeight, 94);
    EXPECT_DOUBLE_EQ(g.boxX, 30);
    EXPECT_DOUBLE_EQ(g.boxY, 2000 - 30 - 94);
    ASSERT_EQ(g.baselines.size(), 2u);
    // The first line has the higher y because y grows upward. Its x of 45 is the box edge at 30
    // plus the inset.
    EXPECT_EQ(g.baselines[0], (StampPoint{45, g.boxY + 15 + 32}));
    EXPECT_EQ(g.baselines[1], (StampPoint{45, g.boxY + 15}));
}

TEST(DrawingStamp, VisiblePageOfCroppedAndRotatedPages)
{
    const PageRect a4{0, 0, 595, 842};
    // Turns are brought into 0 to 270, so -90 becomes 270 and 450 becomes 90, and quarter turns
    // swap width and height. A crop with swapped corners is put in order and cut to the page, so
    // its left edge of -50 becomes 0. A crop wholly outside the page is ignored.
    const struct {
        std::optional<PageRect> crop;
        long rotate;
        PageRect area;
        int rotation;
        double width;
        double height;
    } cases[] = {
        {std::nullopt, 0, a4, 0, 595, 842},
        {std::nullopt, 90, a4, 90, 842, 595},
        {std::nullopt, -90, a4, 270, 842, 595},
        {std::nullopt, 450, a4, 90, 842, 595},
        {PageRect{50, 100, 550, 700}, 0, {50, 100, 550, 700}, 0, 500, 600},
        {PageRect{550, 700, -50, 100}, 180, {0, 100, 550, 700}, 180, 550, 600},
        {PageRect{1000, 1000, 1200, 1200}, 0, a4, 0, 595, 842},
    };
    for (const auto& c : cases) {
        const VisiblePage page = visiblePage(a4, c.crop, c.rotate);
        EXPECT_EQ(page.area, c.area) << c.rotate;
        EXPECT_EQ(page.rotation, c.rotation);
        EXPECT_DOUBLE_EQ(page.width, c.width);
        EXPECT_DOUBLE_EQ(page.height, c.height);
    }
}

TEST(DrawingStamp, UprightMatrixPutsTheVisibleTopLeftAtTheShownTopLeft)
{
    // The shown top-left corner of each turn, in the page's own coordinates.
    const PageRect area{10, 20, 110, 220};
    // Unequal sides of 100 and 200 and an origin away from zero make a swapped axis or a forgotten
    // offset show up.
    const struct {
        long rotate;
        double x;
        double y;
    } cases[] = {{0, 10, 220}, {90, 10, 20}, {180, 110, 20}, {270, 110, 220}};
    for (const auto& c : cases) {
        const VisiblePage page = visiblePage(area, std::nullopt, c.rotate);
        const auto m = page.uprightMatrix();
        // The upright page has its origin at the bottom left, so its top-left corner is at u = 0
        // and v = height. For a turn of 90 that height is 100, the width of the area.
        const double u = 0, v = page.height; // upright top-left
        EXPECT_DOUBLE_EQ(m[0] * u + m[2] * v + m[4], c.x) << c.rotate;
        EXPECT_DOUBLE_EQ(m[1] * u + m[3] * v + m[5], c.y) << c.rotate;
    }
}
