/*
 * Builds job card PDFs for a production order and reads the finished files back with independent
 * tools. The fixture makes the order and puts drawings in its folder; a test turns the order's
 * lines into sheets and hands them to buildJobCardPdf. Poppler and qpdf then give the text, the
 * page sizes and the validity of the file, while QtPdf renders its pages to grey images in which
 * ZXing looks for QR codes and inkedBox for the card's frame. The command line tools have to be
 * installed where QProcess finds them.
 */
#include "JobCardPdf.h"

#include "../JobCardPages.h"
#include "StoreFixture.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QProcess>
#include <QRegularExpression>
#include <ZXing/ReadBarcode.h>
#include <algorithm>

using namespace wycenix;

namespace {

// The standard output of a poppler or qpdf tool; its exit code through `exitCode`.
QString toolOutput(const QString& tool, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(tool, arguments);
    // False as well when the tool could not be started. The test then fails but goes on, with
    // whatever output there is.
    EXPECT_TRUE(process.waitForFinished(60000));
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pageText(const QString& pdf, int page)
{
    const QString number = QString::number(page);
    // The same number as first and last page limits the output to one page, counted from 1. The
    // closing "-" sends the text to standard output, in the UTF-8 that toolOutput decodes.
    return toolOutput(QStringLiteral("pdftotext"), {"-f", number, "-l", number, "-enc", "UTF-8", pdf, "-"});
}

QString pageSize(const QString& pdf, int page)
{
    const QString number = QString::number(page);
    const QString info = toolOutput(QStringLiteral("pdfinfo"), {"-f", number, "-l", number, pdf});
    // Given a page range, pdfinfo prints lines such as "Page    2 size: 595.28 x 841.89 pts (A4)",
    // of which "595.28 x 841.89" is captured. Without a match the result is an empty string.
    return QRegularExpression(QStringLiteral("Page +\\d+ size:\\s+([0-9.]+ x [0-9.]+) pts"))
        .match(info)
        .captured(1);
}

// Serves both to render the pages and to turn pixels back into points, so 24 pt are 48 pixels in
// either direction.
constexpr double kPixelsPerPoint = 2; // 144 dpi

// Every page as it comes out of a printer: rendered by QtPdf on white paper, in grey.
std::vector<QImage> printedPages(const QString& pdf)
{
    QPdfDocument document;
    EXPECT_EQ(document.load(pdf), QPdfDocument::Error::None);
    std::vector<QImage> pages;
    for (int page = 0; page < document.pageCount(); ++page) {
        // A page of 595 by 842 pt becomes an image of 1190 by 1684 pixels.
        QImage paper((document.pagePointSize(page) * kPixelsPerPoint).toSize(), QImage::Format_RGB32);
        paper.fill(Qt::white);
        // Painted over white because a rendered page can have a transparent background, which is
        // not the same as paper. The temporary painter ends with this statement, so the image is
        // free for the conversion below.
        QPainter(&paper).drawImage(0, 0, document.render(page, paper.size()));
        pages.push_back(paper.convertToFormat(QImage::Format_Grayscale8));
    }
    return pages;
}

// What a scanner reads off a printed page; "" when it finds no code.
std::string scannedCode(const QImage& grey)
{
    // The view only points at the pixels, so `grey` must outlive the read. The row length is
    // passed on because QImage pads rows to four bytes: 1191 grey pixels take 1192 bytes.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(grey.bytesPerLine()));
    // Only QR codes are looked for, so no other kind of barcode is reported from a drawing.
    const ZXing::Result read =
        ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    return QString::fromStdWString(read.text()).toStdString();
}

// Where the page is inked, in points from its top left corner: the card's frame on a card page.
QRectF inkedBox(const QImage& grey)
{
    // Starts as a box turned inside out, so the first dark pixel sets all four edges. `right` and
    // `bottom` lie one past the last dark pixel, which makes the plain differences the width and
    // height.
    int left = grey.width(), top = grey.height(), right = -1, bottom = -1;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            // Lighter greys count as paper, so the faint rim of smoothed lines does not widen the
            // box.
            if (row[x] >= 160)
                continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    // Still -1 means that no pixel was dark enough: the page is blank and the box is empty.
    if (right < 0)
        return {};
    // Ink from pixel 48 up to 1142 gives a left edge of 24 pt and a width of 547 pt.
    return {left / kPixelsPerPoint, top / kPixelsPerPoint, (right - left) / kPixelsPerPoint,
            (bottom - top) / kPixelsPerPoint};
}

std::string described(const QRectF& box)
{
    return QStringLiteral("(%1, %2) – (%3, %4) pt")
        .arg(box.left())
        .arg(box.top())
        .arg(box.right())
        .arg(box.bottom())
        .toStdString();
}

class JobCardPdfTest : public StoreFixture {
protected:
    // Only the id, the title and the drawing vary; the other values are fixed so that a test can
    // look for them in the printed text.
    static ProductionItem line(const std::string& id, const std::string& title, const std::string& pdf)
    {
        ProductionItem item;
        item.id = id;
        item.title = title;
        item.pdf = pdf;
        item.quantity = 12;
        item.materialName = "S235JR";
        item.operations = {"Cięcie piłą", "Frezowanie CNC"};
        item.externalServices = {"Anodowanie"};
        return item;
    }

    // The id returns in the card's code, and the folder is the one putDrawing fills and the PDF is
    // written to, so the three have to be changed together.
    ProductionOrder order(std::vector<ProductionItem> lines) const
    {
        ProductionOrder made;
        made.id = "K3X9Q2ABCD";
        made.number = "ZP-2026-0007";
        made.folder = "ZP-2026-0007";
        made.components = std::move(lines);
        return made;
    }

    void putDrawing(const char* fixture, const QString& name)
    {
        writeFile(workspaceFile("_production/ZP-2026-0007/" + name),
                  readFile(QStringLiteral(WYCENIX_FIXTURES_DIR "/") + fixture));
    }
};

} // namespace

TEST_F(JobCardPdfTest, FileNamesCleanTheTitleOrTheOrderNumber)
{
    struct Case {
        std::vector<std::string> titles;
        std::string number;
        std::string expected;
    };
    // One title names the file after the card, several name it after the order. A run of forbidden
    // characters becomes a single dash: in " ZP:2026*<7> " the colon, "*<" and ">" give one each,
    // and the outer spaces go, which leaves "ZP-2026-7-". A blank title falls back to "komponent",
    // an empty number to the order's folder.
    const std::vector<Case> cases{
        {{"Wspornik 3/4"}, "ZP-1", "Karta-Wspornik 3-4.pdf"},
        {{"///"}, "ZP-1", "Karta--.pdf"},
        {{"  "}, "ZP-1", "Karta-komponent.pdf"},
        {{"a", "b"}, " ZP:2026*<7> ", "Karty-produkcyjne-ZP-2026-7-.pdf"},
        {{"a", "b"}, "", "Karty-produkcyjne-ZP-2026-0007.pdf"},
    };
    for (const Case& c : cases) {
        ProductionOrder of = order({});
        of.number = c.number;
        std::vector<JobCardSheet> sheets;
        for (const std::string& title : c.titles)
            sheets.push_back({line("L", title, ""), {}, {}, QrState::Unavailable});
        EXPECT_EQ(jobCardPdfFileName(of, sheets), c.expected) << c.number;
    }
}

TEST_F(JobCardPdfTest, EachCardFollowsItsDrawingOnAPageOfTheDrawingsSizeAndScansBack)
{
    putDrawing("P0011_REV_E.pdf", "plyta.pdf");
    putDrawing("truncated-P0017_REV_B.pdf", "uszkodzony.pdf");
    putDrawing("P0019_REV_B.pdf", "czolowa.pdf");
    // One line for each way a drawing can turn out: a usable PDF, a STEP file, a name with no file
    // behind it, a damaged PDF, and a second usable PDF after the failures.
    const ProductionOrder of =
        order({line("L7M4P0EFGH", "Płyta bazowa", "plyta.pdf"), line("L2", "Wałek", "walek.STEP"),
               line("L3", "Tuleja", "brak.pdf"), line("L4", "Pokrywa", "uszkodzony.pdf"),
               line("L5", "Płyta czołowa", "czolowa.pdf")});
    std::vector<JobCardSheet> sheets;
    for (const ProductionItem& item : of.components)
        sheets.push_back(jobCardSheet(*bridge, of, item, "2026-03-05T10:00:00.000Z"));

    const auto printed = buildJobCardPdf(of, sheets, *bridge, workspace());
    ASSERT_TRUE(printed) << printed.error();
    const QString pdf = QString::fromStdString(printed.value().path);
    EXPECT_EQ(pdf, workspaceFile("_production/ZP-2026-0007/Karty-produkcyjne-ZP-2026-0007.pdf"));
    // The warnings follow the order of the lines. The STEP drawing causes none; its card says
    // instead that there is no PDF to attach.
    EXPECT_EQ(printed.value().warnings,
              (std::vector<std::string>{"Tuleja: nie znaleziono pliku rysunku.",
                                        "Pokrywa: nie udało się dołączyć rysunku (uszkodzony plik PDF)."}));
    int checked = -1;
    // qpdf exits with 0 only if it finds neither errors nor warnings.
    toolOutput(QStringLiteral("qpdf"), {"--check", pdf}, &checked);
    EXPECT_EQ(checked, 0);

    const std::vector<test::JobCardPage> expected = test::expectedJobCardPages();
    const std::vector<QImage> pages = printedPages(pdf);
    ASSERT_EQ(pages.size(), expected.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const test::JobCardPage& page = expected[i];
        SCOPED_TRACE("page " + std::to_string(i + 1));
        EXPECT_EQ(pageSize(pdf, static_cast<int>(i) + 1), page.size);
        EXPECT_EQ(scannedCode(pages[i]), page.code);
        // A drawing page is expected to carry no code, which the scan has just confirmed, and it
        // has no card frame to measure.
        if (page.code.empty())
            continue;
        // The card's frame fitted inside 24 pt margins and centred: it touches the margins on
        // one side of the page and leaves the same space on either side of both.
        const QSizeF paper = QSizeF(pages[i].size()) / kPixelsPerPoint;
        const QRectF card = inkedBox(pages[i]);
        // Allows for smoothed edges and for rounding to whole pixels: 1.5 pt are three pixels.
        const double tolerance = 1.5;
        // The space left on the far side. On paper of 595 by 842 pt, a card from 24 to 571 across
        // and from 33.5 to 808.5 down leaves 24 on both sides and 33.5 above and below, and
        // passes.
        const double right = paper.width() - card.right();
        const double bottom = paper.height() - card.bottom();
        EXPECT_GE(std::min({card.left(), card.top(), right, bottom}), 24 - tolerance) << described(card);
        EXPECT_NEAR(std::min(card.left(), card.top()), 24, tolerance) << described(card);
        EXPECT_NEAR(card.left(), right, tolerance) << described(card);
        EXPECT_NEAR(card.top(), bottom, tolerance) << described(card);
    }

    // Pages 1 and 2 are the first line's drawing and card, 3 to 5 the cards without an attached
    // drawing, 6 and 7 the last line's drawing and card.
    const QString card = pageText(pdf, 2);
    for (const char* text : {"ZP-2026-0007", "Płyta bazowa", "12 szt.", "S235JR", "Frezowanie CNC",
                             "Anodowanie", "WXPROD:K3X9Q2ABCD:L7M4P0EFGH", "Karta wygenerowana 05.03.2026"})
        EXPECT_TRUE(card.contains(QString::fromUtf8(text))) << text << "\n" << card.toStdString();
    EXPECT_FALSE(card.contains(QStringLiteral("Brak rysunku PDF")));
    EXPECT_TRUE(pageText(pdf, 3).contains(QStringLiteral("Brak rysunku PDF do dołączenia")));
    EXPECT_TRUE(pageText(pdf, 7).contains(QStringLiteral("Płyta czołowa")));
}

TEST_F(JobCardPdfTest, OneCardWithoutItsCodeIsStillPrintedAndReplacesTheEarlierFile)
{
    const ProductionOrder of = order({line("L1", "Wspornik 3/4", "")});
    const QString earlier = workspaceFile("_production/ZP-2026-0007/Karta-Wspornik 3-4.pdf");
    writeFile(earlier, "stary");
    // The sheet is put together by hand with no code picture and the state Unavailable: the card
    // must then be printed with a note in place of the code. An empty drawing name brings no
    // warning either.
    const auto printed = buildJobCardPdf(
        of, {{of.components[0], jobCardOf(of, of.components[0], "2026-03-05"), {}, QrState::Unavailable}},
        *bridge, workspace());
    ASSERT_TRUE(printed) << printed.error();
    EXPECT_EQ(QString::fromStdString(printed.value().path), earlier);
    EXPECT_TRUE(printed.value().warnings.empty());
    EXPECT_TRUE(pageText(earlier, 1).contains(QStringLiteral("Kod QR niedostępny")));
    // The earlier file was plain text, which has no pages to count, so this also shows that it was
    // replaced. The run of spaces is pdfinfo's own column padding.
    EXPECT_EQ(toolOutput(QStringLiteral("pdfinfo"), {earlier}).count(QStringLiteral("Pages:           1")),
              1);

    // No sheets at all is an error and not a PDF without pages.
    const auto nothing = buildJobCardPdf(of, {}, *bridge, workspace());
    ASSERT_FALSE(nothing);
    EXPECT_EQ(nothing.error(), "Brak komponentów do wydruku.");
}
