/*
 * Builds the texts of a production job card, lays them out, and writes and reads the code its QR
 * image holds. jobCardOf turns an order's line into finished strings; paintJobCard walks them from
 * top to bottom with a CardPen, adding each block's height to y. The same walk runs with or
 * without a painter, so a measuring call answers the height that a drawing call will take.
 * paintLists and paintQr sit side by side or one under the other, depending on the width, and
 * report their own heights for the caller to add.
 */
#include "JobCard.h"

#include "SheetFonts.h"
#include "wycenix/domain/DateFormat.h"
#include "wycenix/domain/FileNames.h"
#include "wycenix/domain/NumberFormat.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QTextOption>
#include <algorithm>

namespace wycenix {

namespace {

// Shared by jobCardPayload and parseJobCardPayload; changing it makes codes on cards already
// printed unreadable to the parser.
constexpr const char* kPayloadPrefix = "WXPROD";
constexpr qreal kTop = 30;
constexpr qreal kSide = 40;
constexpr qreal kBottom = 34;
constexpr qreal kQrSide = 180;
constexpr qreal kColumnGap = 24;
// At most this wide inside, the QR column goes under the lists.
constexpr qreal kStackedWidth = 640;

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

// The printed documents' typeface, on the screen too: the preview breaks lines as the page does.
QFont cardFont(qreal pixels, bool bold = false)
{
    return sheetFont(pixels, bold);
}

// Draws (when there is a painter) and measures texts and shapes from top to bottom.
class CardPen {
public:
    explicit CardPen(QPainter* painter) : m_painter(painter) {}

    // The text wrapped into `width` from (x, y); its height.
    qreal text(qreal x, qreal y, qreal width, const QString& text, const QFont& font,
               int flags = Qt::AlignLeft,
               QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere)
    {
        QTextOption option{Qt::Alignment(flags)};
        option.setWrapMode(wrap);
        // The metrics come from the font alone, not from the painter's device, so the height
        // returned is the same for measuring, screen and PDF.
        const QFontMetricsF metrics(font);
        // The 100000 stands for unlimited height: the box limits only the width, and the wrapped
        // text decides how tall the result is.
        const QRectF bounds = metrics.boundingRect(
            QRectF(x, y, width, 100000),
            flags | (wrap == QTextOption::WrapAnywhere ? Qt::TextWrapAnywhere : Qt::TextWordWrap), text);
        if (m_painter) {
            m_painter->setFont(font);
            m_painter->drawText(QRectF(x, y, width, bounds.height()), text, option);
        }
        return bounds.height();
    }
    void frame(const QRectF& box, qreal line = 1, Qt::PenStyle style = Qt::SolidLine)
    {
        if (!m_painter)
            return;
        QPen pen(Qt::black, line, style);
        pen.setJoinStyle(Qt::MiterJoin);
        m_painter->setPen(pen);
        m_painter->setBrush(Qt::NoBrush);
        // A pen's stroke straddles its path, so the rectangle is moved in by half the line to keep
        // the ink inside the box. For a box from 0 to 100 and a line of 1, the path runs from 0.5
        // to 99.5.
        const qreal inset = line / 2;
        m_painter->drawRect(box.adjusted(inset, inset, -inset, -inset));
        // Puts back a plain black pen, so this frame's width and dashes do not carry over to later
        // drawing.
        m_painter->setPen(Qt::black);
    }
    void rule(qreal x, qreal y, qreal width, qreal line)
    {
        if (m_painter)
            m_painter->fillRect(QRectF(x, y, width, line), Qt::black);
    }
    void image(const QRectF& box, const QImage& image)
    {
        if (!m_painter)
            return;
        // Smoothing is off so the code's squares keep hard edges when scaled; save and restore
        // limit that setting to this image.
        m_painter->save();
        m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        m_painter->drawImage(box, image);
        m_painter->restore();
    }

private:
    QPainter* m_painter;
};

// The captioned lists on the left: operations numbered, services as framed labels; their height.
qreal paintLists(CardPen& pen, qreal x, qreal y, qreal width, const JobCard& card)
{
    // With both lists empty the answer is 0, which paintJobCard uses to leave out the gap before
    // the code.
    const qreal top = y;
    const QFont caption = cardFont(11, true);
    const QFont body = cardFont(14);
    if (!card.operations.isEmpty()) {
        y += pen.text(x, y, width, QStringLiteral("OPERACJE"), caption) + 6;
        // The number is filled in before the operation's text, so a "%1" inside that text is not
        // taken for a placeholder.
        for (int i = 0; i < card.operations.size(); ++i)
            y += pen.text(x, y, width, QStringLiteral("%1. %2").arg(i + 1).arg(card.operations[i]), body) + 4;
        y += 12;
    }
    if (!card.services.isEmpty()) {
        y += pen.text(x, y, width, QStringLiteral("USŁUGI ZEWNĘTRZNE"), caption) + 6;
        const QFont label = cardFont(13);
        const QFontMetricsF metrics(label);
        qreal left = x;
        const qreal height = metrics.height() + 8;
        for (const QString& service : card.services) {
            // Eight pixels of padding on each side of the text, with the label capped at the
            // column's width.
            const qreal labelWidth = std::min(width, metrics.horizontalAdvance(service) + 16);
            // Starts a new row when the label would cross the right edge. In a 300 wide column,
            // labels of 120, 150 and 100 start at 0, 126 and 282; the third would end at 382, so
            // it moves down. The left > x test keeps a label as wide as the column from leaving an
            // empty row above it.
            if (left > x && left + labelWidth > x + width) {
                left = x;
                y += height + 6;
            }
            pen.frame(QRectF(left, y, labelWidth, height));
            pen.text(left + 8, y + 4, labelWidth - 16, service, label, Qt::AlignLeft, QTextOption::NoWrap);
            left += labelWidth + 6;
        }
        // The loop adds a row's height only when it wraps, so the last row is added here.
        y += height;
    }
    return y - top;
}

// The QR image (or its placeholder) with the hint and the payload under it; its height.
qreal paintQr(CardPen& pen, qreal x, qreal y, const JobCard& card, const QImage& qr, QrState state)
{
    // The square has the same size in every state, so the card's height does not change when the
    // image arrives or fails.
    const QRectF box(x, y, kQrSide, kQrSide);
    if (state == QrState::Shown && !qr.isNull()) {
        pen.image(box.adjusted(1, 1, -1, -1), qr);
        pen.frame(box);
    } else {
        pen.frame(box, 1, Qt::DashLine);
        const QString placeholder = state == QrState::Loading ? QStringLiteral("Wczytywanie kodu…")
                                                              : QStringLiteral("Kod QR niedostępny");
        const QFont font = cardFont(12);
        const qreal height = QFontMetricsF(font).height();
        pen.text(x, y + (kQrSide - height) / 2, kQrSide, placeholder, font, Qt::AlignHCenter);
    }
    qreal below = kQrSide + 8;
    below += pen.text(x, y + below, kQrSide, QStringLiteral("Zeskanuj, aby zmienić status"), cardFont(11),
                      Qt::AlignHCenter) +
             4;
    // A payload can be one long run without spaces, so it may break at any character.
    below += pen.text(x, y + below, kQrSide, card.payload, cardFont(9), Qt::AlignHCenter,
                      QTextOption::WrapAnywhere);
    return below;
}

} // namespace

// The ids are joined unescaped, so neither may hold a ":". An order id "a:b" with line "7" would
// split into four pieces and be refused by parseJobCardPayload.
std::string jobCardPayload(const JobCardCode& code)
{
    return std::string(kPayloadPrefix) + ":" + code.orderId + ":" + code.lineId;
}

// Splitting keeps empty pieces, so "WXPROD::" gives two empty ids; a result says only that the
// form fits, not that such an order exists.
std::optional<JobCardCode> parseJobCardPayload(const std::string& text)
{
    const QStringList pieces = qs(text).split(u':');
    if (pieces.size() != 3 || pieces[0] != QLatin1String(kPayloadPrefix))
        return std::nullopt;
    return JobCardCode{pieces[1].toStdString(), pieces[2].toStdString()};
}

JobCard jobCardOf(const ProductionOrder& order, const ProductionItem& line, const std::string& today)
{
    JobCard card;
    card.orderNumber = qs(order.number);
    card.title = qs(line.title);
    // A STEP file counts as no PDF, by the same test composeJobCardPdf uses to decide whether to
    // attach a drawing.
    card.withoutPdf = line.pdf.empty() || isStepFile(line.pdf);
    card.quantity = qs(formatNumber(line.quantity)) + QStringLiteral(" szt.");
    card.material = line.materialName.empty() ? QStringLiteral("—") : qs(line.materialName);
    card.stock = line.materialSummary.empty() ? QStringLiteral("—") : qs(line.materialSummary);
    for (const std::string& operation : line.operations)
        card.operations << qs(operation);
    for (const std::string& service : line.externalServices)
        card.services << qs(service);
    card.payload = qs(jobCardPayload({order.id, line.id}));
    card.footer =
        QStringLiteral("Karta wygenerowana ") + qs(formatDate(today)) + QStringLiteral(" · Wycenix");
    return card;
}

qreal paintJobCard(QPainter* painter, const JobCard& card, const QImage& qr, QrState qrState, qreal width)
{
    CardPen pen(painter);
    if (painter)
        painter->setPen(Qt::black);
    const qreal x = kSide;
    const qreal inner = width - 2 * kSide;
    qreal y = kTop;

    // Head: the order's number, the card's name, a heavy rule.
    const QFont number = cardFont(16, true);
    // The order's number and the card's name share one line, left and right; only the number's
    // height moves y on.
    const qreal headHeight = pen.text(x, y, inner, card.orderNumber, number);
    pen.text(x, y + 3, inner, QStringLiteral("KARTA PRODUKCYJNA"), cardFont(11, true), Qt::AlignRight);
    y += headHeight + 8;
    pen.rule(x, y, inner, 2);
    y += 2 + 16;

    y += pen.text(x, y, inner, card.title, cardFont(24, true)) + 14;

    if (card.withoutPdf) {
        const QString note =
            QStringLiteral("ℹ Brak rysunku PDF do dołączenia — model dostępny jest tylko jako "
                           "plik STEP, wydruk zawiera samą kartę.");
        // The text goes first because the frame around it needs its height: 10 above and below
        // make the 20.
        const qreal height = pen.text(x + 12, y + 10, inner - 24, note, cardFont(12)) + 20;
        pen.frame(QRectF(x, y, inner, height));
        y += height + 14;
    }

    // Quantity, material and stock: labels left, values bold on the right.
    const qreal rowHeight = 34;
    const QList<std::pair<QString, QString>> rows{{QStringLiteral("Ilość"), card.quantity},
                                                  {QStringLiteral("Materiał"), card.material},
                                                  {QStringLiteral("Gabaryt / przygotówka"), card.stock}};
    const QFont label = cardFont(13);
    const QFont value = cardFont(14, true);
    const qreal labelWidth = 190;
    qreal boxHeight = 0;
    for (const auto& [caption, shown] : rows) {
        const qreal top = y + boxHeight;
        // The text takes at least 18, so with 16 of padding a row is no lower than 34; a value
        // wrapped to 40 makes it 56.
        const qreal valueHeight =
            std::max(rowHeight - 16, pen.text(x + 12 + labelWidth, top + 8, inner - 24 - labelWidth, shown,
                                              value, Qt::AlignRight));
        pen.text(x + 12, top + 8, labelWidth, caption, label);
        boxHeight += valueHeight + 16;
        // The bindings refer to the list's own elements, so comparing addresses finds the last
        // row. It gets no rule, as the frame closes it.
        if (&caption != &rows.back().first)
            pen.rule(x + 12, y + boxHeight, inner - 24, 1);
    }
    pen.frame(QRectF(x, y, inner, boxHeight));
    y += boxHeight + 20;

    // Lists beside the code; in a narrow card the code goes under the lists.
    if (inner <= kStackedWidth) {
        const qreal lists = paintLists(pen, x, y, inner, card);
        y += lists + (lists > 0 ? 16 : 0);
        y += paintQr(pen, x + (inner - kQrSide) / 2, y, card, qr, qrState);
    } else {
        const qreal listWidth = inner - kQrSide - kColumnGap;
        const qreal lists = paintLists(pen, x, y, listWidth, card);
        const qreal code = paintQr(pen, x + listWidth + kColumnGap, y, card, qr, qrState);
        y += std::max(lists, code);
    }
    y += 20;

    pen.rule(x, y, inner, 1);
    y += 1 + 8;
    y += pen.text(x, y, inner, card.footer, cardFont(11));
    y += kBottom;

    // The outer frame comes last, since the height it needs is known only now.
    if (painter)
        pen.frame(QRectF(0, 0, width, y));
    return y;
}

} // namespace wycenix
