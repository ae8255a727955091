/*
 * Lays out the offer sheet from top to bottom and draws it with QPainter, either as one tall page
 * or cut into several. Measuring and painting use the same walk, `layout`, with a SheetPass that
 * decides whether anything is drawn, so the heights found first match what is painted later. The
 * block functions take a top position and return their bottom, except the table head, whose height
 * is fixed. `pages` collects break positions in a measuring walk, and `paintPage` repeats the walk
 * for one page's slice.
 */
#include "OfferSheetPainter.h"

#include "SheetFonts.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <limits>

namespace wycenix {
namespace {

const QColor kText(0x24, 0x2f, 0x45); // dark blue-grey
const QColor kMuted(0x6b, 0x76, 0x8e);
const QColor kRule(0xe1, 0xe6, 0xf0);
const QColor kAccent(0x4f, 0x8c, 0xff);
const QColor kHeaderRow(0x2a, 0x35, 0x56);
const QColor kShadedRow(0xfa, 0xfb, 0xfe);
const QColor kDiscount(0xd6, 0x3f, 0x5c);
const QColor kBadge(0xea, 0xf1, 0xff);
const QColor kTermsBox(0xf4, 0xf6, 0xfb);
constexpr double kSideMargin = 52;
constexpr double kCellPadding = 10;
constexpr double kTableHeadHeight = 32;
// Above and below the rows of a page that continues the sheet or is continued.
constexpr double kPageMargin = 40;

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

// Decodes the logo from a data URL such as "data:image/png;base64,...". The marker is looked for
// before the first comma, and the payload starts right after it. An empty string, a missing comma,
// another encoding or undecodable bytes give a null image, and the header then reserves no room
// for a logo.
QImage logoImage(const std::string& dataUrl)
{
    const auto comma = dataUrl.find(',');
    if (dataUrl.empty() || comma == std::string::npos ||
        dataUrl.substr(0, comma).find(";base64") == std::string::npos)
        return {};
    return QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(dataUrl.substr(comma + 1))));
}

} // namespace

// A place where the sheet may continue on a new page: above a component row (the new page repeats
// the table's header row) or above a block after the table.
struct SheetBreak {
    // Measured on the uncut sheet, as are the top and bottom of a page.
    double y = 0;
    bool amongRows = false;
};

// One walk over the sheet: measures when there is no painter, and paints too when there is one,
// but only what meets the layout rows [top, bottom) of the page being painted. A measuring walk
// may collect where pages can break.
class SheetPass {
public:
    // With no painter this pass measures: `shows` is false for everything, while `text` still
    // returns heights.
    SheetPass() = default;
    // The infinite defaults let a pass paint at any height, which the repeated table head needs
    // because it is placed in page coordinates. With a range, an item that ends exactly at `top`
    // or starts exactly at `bottom` is left out, so rows that meet at a cut of 700 go to one page
    // each. An item that crosses the cut is painted on both pages, and the clip in `paintPage`
    // shows the matching part.
    explicit SheetPass(QPainter* painter, double top = -std::numeric_limits<double>::infinity(),
                       double bottom = std::numeric_limits<double>::infinity())
        : m_painter(painter), m_top(top), m_bottom(bottom)
    {}
    explicit SheetPass(std::vector<SheetBreak>& breaks) : m_breaks(&breaks) {}

    bool painting() const { return m_painter != nullptr; }
    QPainter* painter() const { return m_painter; }
    // Whether something from `y`, `height` high, is painted in this walk.
    bool shows(double y, double height) const { return m_painter && y < m_bottom && y + height > m_top; }

    void allowBreak(double y, bool amongRows) const
    {
        // Painting walks have no list, so the layout code can offer breaks without asking which
        // kind of walk it is in.
        if (m_breaks)
            m_breaks->push_back({y, amongRows});
    }

    // Wrapped text in a column `width` wide from the top `y`; the height it takes.
    double text(double x, double y, double width, const QString& text, const QFont& font,
                const QColor& colour, Qt::Alignment align = Qt::AlignLeft) const
    {
        // The text itself takes no height, but callers still add their gap after it.
        if (text.isEmpty())
            return 0;
        // Measured from the font alone, so the result is the same with and without a painter. The
        // box is practically endless downwards to let the text wrap freely, and the height is at
        // least one line of the font. Drawing below uses the same flags and width; if they
        // differed, the wrapping could stop matching the measured height.
        const QFontMetricsF metrics(font);
        const int flags = static_cast<int>(align) | Qt::TextWordWrap;
        const double height =
            std::max(metrics.boundingRect(QRectF(0, 0, width, 1e6), flags, text).height(), metrics.height());
        if (shows(y, height)) {
            m_painter->setFont(font);
            m_painter->setPen(colour);
            m_painter->drawText(QRectF(x, y, width, height), flags, text);
        }
        // Returned even when nothing was drawn, since everything further down is positioned from
        // it.
        return height;
    }

    // One line centred in a row `height` high, cut short with "…" when it does not fit.
    void cell(const QRectF& box, const QString& text, const QFont& font, const QColor& colour,
              Qt::Alignment align = Qt::AlignLeft) const
    {
        // Returns no height because the caller has already fixed the box, and text too long for it
        // is shortened instead of wrapped.
        if (!shows(box.top(), box.height()))
            return;
        const QRectF inner = box.adjusted(kCellPadding, 0, -kCellPadding, 0);
        const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, inner.width());
        m_painter->setFont(font);
        m_painter->setPen(colour);
        m_painter->drawText(inner, static_cast<int>(align | Qt::AlignVCenter), shown);
    }

    void fill(const QRectF& box, const QColor& colour, double radius = 0) const
    {
        if (!shows(box.top(), box.height()))
            return;
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        m_painter->fillPath(path, colour);
    }

    void rule(double x, double y, double width, const QColor& colour = kRule, double thickness = 1) const
    {
        fill(QRectF(x, y, width, thickness), colour);
    }

private:
    QPainter* m_painter = nullptr;
    double m_top = 0;
    double m_bottom = 0;
    std::vector<SheetBreak>* m_breaks = nullptr;
};

namespace {

// Left edges and widths of the five table columns, shared by the head, the rows and the totals.
struct Columns {
    double x[5];
    double width[5];
    double right() const { return x[4] + width[4]; }
};

// The position column widens for the numbers of a long offer ("100" and on).
Columns columnsFor(const OfferSheet& sheet, double left, double inner)
{
    // Has to be the font in which `paintTable` draws the position, or the measured width would not
    // fit the numbers.
    const QFontMetricsF positions(sheetFont(12));
    double positionWidth = 40;
    for (const SheetRow& row : sheet.rows)
        positionWidth =
            std::max(positionWidth, positions.horizontalAdvance(qs(row.position)) + 2 * kCellPadding);
    // The 0 holds the place of the name column, which takes whatever the others leave. With `left`
    // 52, `inner` 600 and positions 40 wide, it gets 600 - (40 + 70 + 130 + 140) = 220. The
    // columns then start at 52, 92, 312, 382 and 512, and the right edge is 652, which is `left +
    // inner`.
    const double fixed[] = {positionWidth, 0, 70, 130, 140};
    Columns columns{};
    double x = left;
    for (int i = 0; i < 5; ++i) {
        columns.x[i] = x;
        columns.width[i] = i == 1 ? inner - (fixed[0] + fixed[2] + fixed[3] + fixed[4]) : fixed[i];
        x += columns.width[i];
    }
    return columns;
}

// The company on the left and the offer's number and dates on the right run down independently
// from the same top. The lower of the two ends is returned so that the next block clears both.
double paintHeader(const SheetPass& pass, const OfferSheet& sheet, const QImage& logo, double left,
                   double inner, double top)
{
    const double leftWidth = inner * 0.58;
    double y = top;
    if (!logo.isNull()) {
        // The painter is null in a measuring walk, so it may be used directly only after `shows`
        // has said yes.
        if (pass.shows(y, 76)) {
            const QSizeF size = QSizeF(logo.size()).scaled(76, 76, Qt::KeepAspectRatio);
            pass.painter()->drawImage(QRectF(QPointF(left, y), size), logo);
        }
        // Advances by the full logo box whatever the image's shape: a 200 by 100 logo is drawn 76
        // by 38, yet the company name still starts 88 below the top.
        y += 76 + 12;
    }
    y += pass.text(left, y, leftWidth, qs(sheet.companyName), sheetFont(20, true), kText) + 4;
    for (const std::string& line : sheet.companyLines)
        y += pass.text(left, y, leftWidth, qs(line), sheetFont(12), kMuted) + 2;

    const double rightX = left + leftWidth;
    const double rightWidth = inner - leftWidth;
    const QFont badgeFont = sheetFont(11, true);
    const QString badge = QStringLiteral("OFERTA");
    const double badgeWidth = QFontMetricsF(badgeFont).horizontalAdvance(badge) + 2 * kCellPadding;
    const QRectF badgeBox(left + inner - badgeWidth, top, badgeWidth, 22);
    pass.fill(badgeBox, kBadge, 11);
    pass.cell(badgeBox, badge, badgeFont, kAccent, Qt::AlignHCenter);
    double ry = top + 22 + 8;
    ry += pass.text(rightX, ry, rightWidth, qs(sheet.number), sheetFont(26, true), kText, Qt::AlignRight) + 6;
    ry += pass.text(rightX, ry, rightWidth, qs(sheet.issuedLine), sheetFont(12), kMuted, Qt::AlignRight) + 2;
    ry += pass.text(rightX, ry, rightWidth, qs(sheet.validLine), sheetFont(12), kMuted, Qt::AlignRight);
    return std::max(y, ry);
}

// Without a client company a single placeholder line is written, and the address lines and
// contacts are not looked at. Otherwise the address and the contacts form two columns, and the
// longer one sets the bottom.
double paintClient(const SheetPass& pass, const OfferSheet& sheet, double left, double inner, double top)
{
    double y = top + pass.text(left, top, inner, QStringLiteral("Dla"), sheetFont(11, true), kMuted) + 6;
    if (!sheet.clientCompany)
        return y + pass.text(left, y, inner, qs(std::string(kNoClientText)), sheetFont(13), kMuted);
    const double leftWidth = inner * 0.58;
    double cy = y + pass.text(left, y, leftWidth, qs(*sheet.clientCompany), sheetFont(15, true), kText) + 4;
    for (const std::string& line : sheet.clientLines)
        cy += pass.text(left, cy, leftWidth, qs(line), sheetFont(12), kText) + 2;
    double ky = y;
    for (const LabelledText& contact : sheet.clientContacts)
        ky += pass.text(left + leftWidth, ky, inner - leftWidth, qs(contact.label + " " + contact.value),
                        sheetFont(12), kText) +
              2;
    return std::max(cy, ky);
}

// Called from the table itself in layout coordinates and from `paintPage` in page coordinates, so
// it relies on nothing but the `top` it is given.
void paintTableHead(const SheetPass& pass, const Columns& columns, double top)
{
    pass.fill(QRectF(columns.x[0], top, columns.right() - columns.x[0], kTableHeadHeight), kHeaderRow);
    const char* titles[] = {"#", "Detal", "Ilość", "Cena szt.", "Wartość"};
    for (int i = 0; i < 5; ++i)
        pass.cell(QRectF(columns.x[i], top, columns.width[i], kTableHeadHeight),
                  QString::fromUtf8(titles[i]).toUpper(), sheetFont(11, true), Qt::white,
                  i >= 2 ? Qt::AlignRight : Qt::AlignLeft);
}

double paintTable(const SheetPass& pass, const OfferSheet& sheet, const Columns& columns, double top)
{
    const double width = columns.right() - columns.x[0];
    paintTableHead(pass, columns, top);
    double y = top + kTableHeadHeight;
    for (std::size_t i = 0; i < sheet.rows.size(); ++i) {
        const SheetRow& row = sheet.rows[i];
        // No break is offered above the first row, so the head is not deliberately parted from it.
        // The position passed is the top edge of the row that would open the new page.
        if (i > 0)
            pass.allowBreak(y, true);
        const double height = row.material.empty() ? 36 : 48;
        // Goes by the index in the whole table, so the shading does not start over on a new page.
        if (i % 2 == 1)
            pass.fill(QRectF(columns.x[0], y, width, height), kShadedRow);
        const auto box = [&](int column) {
            return QRectF(columns.x[column], y, columns.width[column], height);
        };
        pass.cell(box(0), qs(row.position), sheetFont(12), kMuted);
        if (row.material.empty()) {
            pass.cell(box(1), qs(row.name), sheetFont(13, true), kText);
        } else {
            // In a row 48 high, the name takes 6 to 26 and the material 24 to 44 below the row's
            // top.
            const QRectF nameBox(columns.x[1], y + 6, columns.width[1], 20);
            pass.cell(nameBox, qs(row.name), sheetFont(13, true), kText);
            pass.cell(nameBox.translated(0, 18), qs(row.material), sheetFont(11), kMuted);
        }
        pass.cell(box(2), qs(row.quantity), sheetFont(13), kText, Qt::AlignRight);
        pass.cell(box(3), qs(row.unitPrice), sheetFont(13), kText, Qt::AlignRight);
        pass.cell(box(4), qs(row.lineValue), sheetFont(13, true), kText, Qt::AlignRight);
        y += height;
        // Lies in the last unit of the row's own height. If the page is cut at `y`, the line stays
        // under the row on the earlier page and does not appear at the top of the next one.
        pass.rule(columns.x[0], y - 1, width);
    }
    // A page opened here starts with the totals, so it repeats no table head. No break is offered
    // between the totals themselves, which keeps them together as long as they fit on a page.
    if (!sheet.rows.empty())
        pass.allowBreak(y, false);
    y += 8;
    for (const SheetTotal& total : sheet.totals) {
        const bool gross = total.kind == SheetTotalKind::Gross;
        if (gross) {
            y += 6;
            pass.rule(columns.x[0], y, width, kText, 1.5);
            y += 6;
        }
        const double height = gross ? 36 : 26;
        // Bold for every kind except Plain and Discount; the gross total is also larger and set
        // off by a thicker line.
        const QFont font = sheetFont(gross ? 17 : 13, total.kind != SheetTotalKind::Plain &&
                                                          total.kind != SheetTotalKind::Discount);
        const QColor labelColour = total.kind == SheetTotalKind::Discount ? kDiscount : kText;
        const QColor amountColour = gross ? kAccent : labelColour;
        // The label spans the first four columns and is aligned right, so it ends just before the
        // amount in the last column.
        pass.cell(QRectF(columns.x[0], y, columns.x[4] - columns.x[0], height), qs(total.label), font,
                  labelColour, Qt::AlignRight);
        pass.cell(QRectF(columns.x[4], y, columns.width[4], height), qs(total.amount), font, amountColour,
                  Qt::AlignRight);
        y += height;
    }
    return y;
}

double paintTerms(const SheetPass& pass, const OfferSheet& sheet, double left, double inner, double top)
{
    constexpr double kPadding = 16;
    constexpr double kLabelWidth = 170;
    // The label and the value may both wrap, so a row is as high as the taller of them. The 8
    // added after the last row is taken off again before the bottom padding.
    const auto rows = [&](const SheetPass& walk) {
        double y = top + kPadding;
        for (const LabelledText& term : sheet.terms) {
            const double labelHeight =
                walk.text(left + kPadding, y + 1, kLabelWidth, qs(term.label), sheetFont(12), kMuted);
            const double valueHeight =
                walk.text(left + kPadding + kLabelWidth, y, inner - kLabelWidth - 2 * kPadding,
                          qs(term.value), sheetFont(13, true), kText);
            y += std::max(labelHeight, valueHeight) + 8;
        }
        return y - 8 + kPadding;
    };
    // The box has to be filled before the text or it would cover it, yet its height depends on the
    // wrapped text. The rows are therefore measured with an empty pass first and walked again to
    // paint.
    const double bottom = rows(SheetPass());
    pass.fill(QRectF(left, top, inner, bottom - top), kTermsBox, 8);
    if (pass.painting())
        rows(pass);
    return bottom;
}

double paintFooter(const SheetPass& pass, const OfferSheet& sheet, double left, double inner, double top)
{
    pass.rule(left, top, inner);
    const double y = top + 24;
    const QFont plain = sheetFont(11);
    const QString lead = QStringLiteral("Oferta wygenerowana w ");
    const double leadHeight = pass.text(left, y + 40, inner / 2, lead, plain, kMuted);
    // Starts where the lead text ends, measured in the same plain font, so the two pieces read as
    // one line in two weights.
    pass.text(left + QFontMetricsF(plain).horizontalAdvance(lead), y + 40, inner / 2,
              QStringLiteral("Wycenix"), sheetFont(11, true), kText);
    const double signX = left + inner - 200;
    pass.rule(signX, y + 38, 200, kText);
    double sy = y + 44;
    sy += pass.text(signX, sy, 200, qs(sheet.preparedBy), sheetFont(12, true), kText, Qt::AlignHCenter) + 2;
    sy += pass.text(signX, sy, 200, QStringLiteral("Podpis / pieczęć"), sheetFont(10), kMuted,
                    Qt::AlignHCenter);
    // The signature block on the right can wrap to several lines, so the lower of the two sides
    // counts.
    return std::max(y + 40 + leadHeight, sy);
}

} // namespace

// The logo is read from `m_sheet` because `sheet` has been moved from by then. Members are
// initialised in the order of their declaration, so `m_sheet` has to be declared before `m_logo`.
OfferSheetPainter::OfferSheetPainter(OfferSheet sheet)
    : m_sheet(std::move(sheet)), m_logo(logoImage(m_sheet.logoDataUrl))
{}

double OfferSheetPainter::height(double width) const
{
    return layout(SheetPass(), width);
}

void OfferSheetPainter::paint(QPainter& painter, double width) const
{
    // Treats the whole sheet as one page, from 0 to its measured height.
    paintPage(painter, width, {.top = 0, .bottom = height(width)});
}

// Starts with one page holding the whole sheet and keeps splitting the last page until it fits.
// With `maxHeight` 800, the first page has room for 800 - 40 = 760, so among row breaks at 700,
// 748 and 796 the cut falls at 748. The next page leads with 40 + 32 = 72 for its margin and
// repeated head, which leaves 800 - 72 - 40 = 688. `maxHeight` has to be above 112, the sum of
// these margins and the head, for every page to move forward.
std::vector<SheetPage> OfferSheetPainter::pages(double width, double maxHeight) const
{
    std::vector<SheetBreak> breaks;
    const double total = layout(SheetPass(breaks), width);
    std::vector<SheetPage> pages{{.top = 0, .bottom = total}};
    while (pages.back().height() > maxHeight) {
        SheetPage& page = pages.back();
        page.trail = kPageMargin;
        const double room = maxHeight - page.lead - page.trail;
        // A block taller than a page (endless notes) is cut where the page ends.
        SheetBreak cut{page.top + room, false};
        // Breaks were collected on the way down the sheet, so the last one that fits is the
        // lowest. A break at the page's own top is ruled out, since cutting there would give an
        // empty page.
        for (const SheetBreak& at : breaks)
            if (at.y > page.top && at.y <= page.top + room)
                cut = at;
        // Has to be set before the push_back below, which may move the vector's storage and leave
        // `page` dangling.
        page.bottom = cut.y;
        // The new page provisionally runs to the end of the sheet; if that is too tall, the next
        // round of the loop shortens it.
        pages.push_back({.top = cut.y,
                         .bottom = total,
                         .lead = kPageMargin + (cut.amongRows ? kTableHeadHeight : 0),
                         .repeatsTableHeader = cut.amongRows});
    }
    return pages;
}

void OfferSheetPainter::paintPage(QPainter& painter, double width, const SheetPage& page) const
{
    // The clip, translation and render hints set below must not leak into the caller's later
    // painting.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(QRectF(0, 0, width, page.height()), Qt::white);
    // Painted before the clip is set, because it stands above `page.lead`, outside the clipped
    // area. The columns are computed from the same margins as in `layout`, so the head lines up
    // with the rows below it.
    if (page.repeatsTableHeader)
        paintTableHead(SheetPass(&painter), columnsFor(m_sheet, kSideMargin, width - 2 * kSideMargin),
                       page.lead - kTableHeadHeight);
    // Set before the translation, so it is in page coordinates. It cuts off the parts of items
    // crossing the page's edges, which would otherwise run into the margins.
    painter.setClipRect(QRectF(0, page.lead, width, page.bottom - page.top));
    // Moves the slice to just under the lead: with `top` 748 and `lead` 72 the shift is -676, and
    // a row at 748 is drawn at 72.
    painter.translate(0, page.lead - page.top);
    layout(SheetPass(&painter, page.top, page.bottom), width);
    painter.restore();
}

// The single source of vertical positions, returning the height of the whole sheet. No position
// may depend on whether the pass paints, or the page cuts would no longer match the painted
// content.
double OfferSheetPainter::layout(const SheetPass& pass, double width) const
{
    const double left = kSideMargin;
    const double inner = width - 2 * kSideMargin;
    if (pass.shows(0, 6)) {
        QLinearGradient bar(0, 0, width, 0);
        bar.setColorAt(0, QColor(0x4f, 0x8c, 0xff));
        bar.setColorAt(0.5, QColor(0x7c, 0x5c, 0xff));
        bar.setColorAt(1, QColor(0xa8, 0x55, 0xf7));
        pass.painter()->fillRect(QRectF(0, 0, width, 6), bar);
    }
    double y = paintHeader(pass, m_sheet, m_logo, left, inner, 6 + 40) + 26;
    pass.rule(left, y, inner);
    y = paintClient(pass, m_sheet, left, inner, y + 22) + 28;
    if (!m_sheet.title.empty())
        y += pass.text(left, y, inner, qs(m_sheet.title), sheetFont(20, true), kText) + 16;
    y = paintTable(pass, m_sheet, columnsFor(m_sheet, left, inner), y) + 26;
    // The breaks offered from here on stand above the terms, the notes and the footer; none of
    // them repeats the table head. When there are no notes, the break after the terms is the one
    // above the footer.
    pass.allowBreak(y, false);
    y = paintTerms(pass, m_sheet, left, inner, y) + 22;
    pass.allowBreak(y, false);
    if (!m_sheet.notes.empty()) {
        y += pass.text(left, y, inner, qs(m_sheet.notes), sheetFont(12), kText) + 22;
        pass.allowBreak(y, false);
    }
    return paintFooter(pass, m_sheet, left, inner, y) + 44;
}

} // namespace wycenix
