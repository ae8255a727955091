/*
 * Builds PDFs from one small made-up offer and reads them back with poppler and qpdf, so that the
 * tests judge the finished bytes and not the code that painted them. sampleSheet supplies the
 * content, sheetPdf turns it into the sheet, and assembleOfferDocument puts stamped drawings from
 * the fixtures folder behind it. One test checks just how drawings are chosen from an offer and
 * makes no PDF. The pdftotext, pdfinfo and qpdf programs must be installed.
 */
#include "OfferDocument.h"

#include "../core/TemporaryFolder.h"
#include "SheetPdf.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <set>

using namespace wycenix;

namespace {

// The standard output of a poppler or qpdf tool run on `pdf`, written to a temporary file.
QString toolOutput(const QString& tool, QStringList arguments, const QByteArray& pdf, int* exitCode = nullptr)
{
    test::TemporaryFolder folder;
    const QString path = QString::fromStdString((folder.path() / "doc.pdf").string());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    // Closing flushes the buffered bytes; a tool started earlier could read a file cut short.
    file.close();
    arguments.replaceInStrings(QStringLiteral("{pdf}"), path);
    QProcess process;
    process.start(tool, arguments);
    // The wait ends after Qt's default of 30 seconds. A tool that cannot be started fails here
    // too, and the text returned is then empty.
    EXPECT_TRUE(process.waitForFinished());
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What poppler reads out of a PDF, page by page joined.
QString extractedText(const QByteArray& pdf)
{
    return toolOutput(QStringLiteral("pdftotext"), {"-enc", "UTF-8", "{pdf}", "-"}, pdf);
}

// What poppler reads in the top-left quarter of one page as a reader shows it (turned by /Rotate).
QString topLeftText(const QByteArray& pdf, int page)
{
    const QString number = QString::number(page);
    const QString info = toolOutput(QStringLiteral("pdfinfo"), {"-f", number, "-l", number, "{pdf}"}, pdf);
    const auto size =
        QRegularExpression(QStringLiteral("Page +\\d+ size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    const auto rot = QRegularExpression(QStringLiteral("Page +\\d+ rot:\\s+(\\d+)")).match(info);
    // pdfinfo gives the size before turning, while pdftotext crops the page as turned, so a
    // quarter turn swaps the sides. A page of 595 x 842 with rotation 90 is shown as 842 x 595,
    // and the box is then 421 wide and 148 high: half the width, a quarter of the height.
    double width = size.captured(1).toDouble(), height = size.captured(2).toDouble();
    if (rot.captured(1) == QStringLiteral("90") || rot.captured(1) == QStringLiteral("270"))
        std::swap(width, height);
    // At 72 dots per inch one pixel is one point, so the box can use pdfinfo's sizes unconverted.
    return toolOutput(QStringLiteral("pdftotext"),
                      {"-raw", "-r", "72", "-f", number, "-l", number, "-x", "0", "-y", "0", "-W",
                       QString::number(int(width / 2)), "-H", QString::number(int(height / 4)), "-enc",
                       "UTF-8", "{pdf}", "-"},
                      pdf);
}

DrawingToAppend drawing(const char* name, std::vector<std::string> lines = {"Cena jedn.: 430,00 zł"})
{
    return {std::filesystem::path(WYCENIX_FIXTURES_DIR) / name, name, std::move(lines)};
}

// One component at 2 x 1500 makes 3000, and 3100 with shipping; 7.5% of that is the discount of
// 232.50 the text test looks for. No client and no validity date are given, so the sheet has to
// print its placeholders for both.
OfferSheet sampleSheet()
{
    Offer offer;
    offer.number = "OF-2026-0007";
    offer.title = "Korpusy pomp — seria próbna";
    offer.createdAt = "2026-03-05";
    offer.currency = "PLN";
    offer.discountPct = 7.5;
    offer.shippingFlat = 100;
    offer.paymentConditions = "Przelew 14 dni";
    OfferComponent component;
    component.pdf = "korpus-pompy.pdf";
    component.quantity = 2;
    component.material.name = "Stal nierdzewna 1.4301";
    component.otherCosts = {OtherCost{.costPerPart = 1500}};
    offer.components = {component};
    CompanyInfo company;
    company.name = "Zakład Ślusarski Żuraw";
    return offerSheet(offer, company, std::nullopt, "PLN");
}

} // namespace

TEST(SheetPdf, TextOfTheSheetExtractsWithPolishLettersAndAmounts)
{
    const QString text = extractedText(sheetPdf(OfferSheetPainter(sampleSheet())));
    for (const QString& expected :
         {QStringLiteral("OF-2026-0007"), QStringLiteral("Zakład Ślusarski Żuraw"),
          QStringLiteral("Korpusy pomp — seria próbna"), QStringLiteral("Data: 05.03.2026"),
          QStringLiteral("Ważna do: —"), QStringLiteral("— brak przypisanego klienta —"),
          QStringLiteral("Rabat 7,5%"), QStringLiteral("Podpis / pieczęć"), QStringLiteral("− 232,50 zł")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\nin:\n" << text.toStdString();
    // poppler skips every whitespace character and puts a plain space where glyphs stand apart.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b3[ \\x{00A0}]000,00[ \\x{00A0}]zł"))));
}

// What the embedded fonts say their glyphs are: readers other than poppler copy text by these.
TEST(SheetPdf, FontsMapTheSpaceAsASpaceAndTheNoBreakSpaceAsItself)
{
    const OfferDocument document = assembleOfferDocument(
        sheetPdf(OfferSheetPainter(sampleSheet())),
        {drawing("sizes.pdf", {"Cena jedn.: 1 430,00\u00a0zł", "5 szt.: 7 150,00\u00a0zł"})});
    QPDF pdf;
    // qpdf reads from this buffer without copying it, so document must outlive pdf; being declared
    // first, it does.
    pdf.processMemoryFile("document.pdf", document.pdf.constData(),
                          static_cast<std::size_t>(document.pdf.size()));
    std::string maps;
    int fonts = 0;
    // Going through all objects finds the fonts without walking pages and their resources. A
    // drawing's own font with such a map would count as well, so the number below is a lower
    // bound.
    for (QPDFObjectHandle object : pdf.getAllObjects())
        if (object.isDictionary() && object.getKey("/ToUnicode").isStream()) {
            const auto data = object.getKey("/ToUnicode").getStreamData();
            maps += std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
            ++fonts;
        }
    EXPECT_GE(fonts, 3) << "the sheet's regular and bold, the stamps' bold";
    EXPECT_NE(maps.find("<0020>"), std::string::npos);
    EXPECT_NE(maps.find("<00A0>"), std::string::npos) << "amounts keep their no-break spaces";
    EXPECT_EQ(maps.find("<0009>"), std::string::npos) << "a space reads as a tab:\n" << maps;
}

TEST(SheetPdf, OnePageTwoHundredTenMillimetresWide)
{
    OfferSheet sheet = sampleSheet();
    sheet.rows.resize(120, sheet.rows.front());
    const OfferSheetPainter painter(sheet);
    const QByteArray pdf = sheetPdf(painter);
    const QString out = toolOutput(QStringLiteral("pdfinfo"), {"{pdf}"}, pdf);
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << out.toStdString();
    const auto size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(out);
    ASSERT_TRUE(size.hasMatch());
    EXPECT_NEAR(size.captured(1).toDouble(), 595.3, 0.5);
    // The layout is 900 units wide and printed 210 mm wide, with the height rounded up to a whole
    // millimetre. A height of 4501 units gives 1050.2 mm, so 1051 mm, which is 2979.2 points.
    const double expectedMm = std::ceil(painter.height(kSheetLayoutWidth) * 210 / 900);
    EXPECT_NEAR(size.captured(2).toDouble(), expectedMm * 72 / 25.4, 0.5);
    EXPECT_GT(expectedMm, 1000) << "120 rows make one tall page";
}

TEST(SheetPdf, ASheetTallerThanReadersShowContinuesBetweenRows)
{
    OfferSheet sheet = sampleSheet();
    const SheetRow model = sheet.rows.front();
    sheet.rows.clear();
    for (int i = 1; i <= 1100; ++i) {
        SheetRow row = model;
        row.position = std::to_string(i);
        // Leading zeros make the alphabetical order of the names the numerical one, so the map's
        // first and last keys below are rows 1 and 1100.
        row.name = QStringLiteral("Detal-%1").arg(i, 4, 10, QLatin1Char('0')).toStdString();
        row.material = i % 3 == 0 ? "" : model.material;
        sheet.rows.push_back(row);
    }
    const OfferDocument document =
        assembleOfferDocument(sheetPdf(OfferSheetPainter(sheet)), {drawing("P0019_REV_B.pdf")});
    EXPECT_EQ(document.offerPages, 3);
    EXPECT_EQ(document.pages, document.offerPages + 1);

    // Every word with its page, read back with its box.
    const QString boxes =
        toolOutput(QStringLiteral("pdftotext"),
                   {"-bbox", "-l", QString::number(document.offerPages), "{pdf}", "-"}, document.pdf);
    // With -bbox each page and each word has a line of its own, in points measured down from the
    // page's top edge. Just the sheet's pages were asked for, so no drawing text is mixed in.
    const QRegularExpression pageTag(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    const QRegularExpression wordTag(QStringLiteral("<word xMin=\"([0-9.-]+)\" yMin=\"([0-9.-]+)\" "
                                                    "xMax=\"[0-9.-]+\" yMax=\"([0-9.-]+)\">([^<]*)</word>"));
    // These three vectors grow together at each page tag, so back() is the page being read. A head
    // position of -1 means none was found; the first row's position starts at the full page height
    // for min to bring down.
    std::vector<QStringList> pageWords;
    std::vector<double> headTop, firstRowTop;
    std::map<QString, std::vector<int>> rowPages;
    double pageHeight = 0;
    for (const QString& line : boxes.split(QLatin1Char('\n'))) {
        if (const auto page = pageTag.match(line); page.hasMatch()) {
            EXPECT_NEAR(page.captured(1).toDouble(), 595.3, 0.5);
            pageHeight = page.captured(2).toDouble();
            EXPECT_LE(pageHeight, 14400.0);
            // The page is not added yet, so this holds just for the first one. The others are held
            // to the upper limit alone, as the last may be short.
            if (pageWords.empty()) {
                EXPECT_GT(pageHeight, 14000.0) << "a continued page is filled";
            }
            pageWords.emplace_back();
            headTop.push_back(-1);
            firstRowTop.push_back(pageHeight);
        } else if (const auto word = wordTag.match(line); word.hasMatch()) {
            const QString text = word.captured(4);
            const double top = word.captured(2).toDouble();
            pageWords.back() << text;
            EXPECT_GE(top, 0.0) << text.toStdString();
            EXPECT_LE(word.captured(3).toDouble(), pageHeight) << text.toStdString() << " runs off its page";
            if (text == QStringLiteral("DETAL"))
                headTop.back() = top;
            if (text.startsWith(QStringLiteral("Detal-"))) {
                // The size is the page's number counted from 1. A name printed twice on one page
                // is recorded twice, so the check for a single entry catches that too.
                rowPages[text].push_back(static_cast<int>(pageWords.size()));
                firstRowTop.back() = std::min(firstRowTop.back(), top);
            }
        }
    }
    ASSERT_EQ(pageWords.size(), 3u);
    ASSERT_EQ(rowPages.size(), 1100u);
    for (const auto& [row, pages] : rowPages)
        EXPECT_EQ(pages.size(), 1u) << row.toStdString() << " is printed on more than one page";
    EXPECT_EQ(rowPages.begin()->second, std::vector<int>{1});
    EXPECT_EQ(rowPages.rbegin()->second, std::vector<int>{3});
    // Page 1 is left out, as its table need not start at the top. On the others the head must lie
    // within 60 points of the top edge and above the first row; a page without one still holds -1
    // and fails.
    for (std::size_t page = 1; page < pageWords.size(); ++page) {
        EXPECT_GT(headTop[page], 0) << "page " << page + 1 << " repeats the table's head";
        EXPECT_LT(headTop[page], 60);
        EXPECT_LT(headTop[page], firstRowTop[page]);
    }
    EXPECT_TRUE(pageWords.back().contains(QStringLiteral("brutto")));
    EXPECT_TRUE(pageWords.back().contains(QStringLiteral("pieczęć")));
    // Four-digit positions are printed whole.
    EXPECT_TRUE(pageWords.back().contains(QStringLiteral("1100")));
}

TEST(OfferDocument, DrawingsFollowTheSheetStampedAtTheShownTopLeft)
{
    const QByteArray sheet = sheetPdf(OfferSheetPainter(sampleSheet()));
    const OfferDocument document =
        assembleOfferDocument(sheet, {drawing("sizes.pdf", {"Cena jedn.: 430,00 zł", "5 szt.: 2 150,00 zł"}),
                                      drawing("issue14497.pdf"), drawing("pr6531_2.pdf")});
    EXPECT_TRUE(document.skipped.empty());
    EXPECT_EQ(document.offerPages, 1);
    // The three pages of sizes.pdf become pages 2 to 4, issue14497.pdf is page 5 and pr6531_2.pdf
    // page 6.
    EXPECT_EQ(document.pages, 1 + 3 + 1 + 1);
    ASSERT_EQ(document.drawings.size(), 3u);
    EXPECT_EQ(document.drawings[0].pages, 3);
    EXPECT_EQ(document.drawings[1].file, "issue14497.pdf");

    int checkExit = -1;
    // qpdf exits with 0 only when its check finds neither errors nor warnings.
    toolOutput(QStringLiteral("qpdf"), {"--check", "{pdf}"}, document.pdf, &checkExit);
    EXPECT_EQ(checkExit, 0);
    EXPECT_FALSE(toolOutput(QStringLiteral("pdfinfo"), {"{pdf}"}, document.pdf)
                     .contains(QStringLiteral("Encrypted:      yes")));
    EXPECT_TRUE(topLeftText(document.pdf, 1).contains(QStringLiteral("Zakład Ślusarski Żuraw")));
    for (int page = 2; page <= 6; ++page)
        EXPECT_TRUE(topLeftText(document.pdf, page).contains(QStringLiteral("Cena jedn.: 430,00")))
            << "page " << page << ":\n"
            << topLeftText(document.pdf, page).toStdString();
    EXPECT_TRUE(topLeftText(document.pdf, 2).contains(QStringLiteral("5 szt.: 2 150,00 zł")));
    // Page 5 belongs to a drawing with one stamp line; a quantity price here would have leaked
    // from the drawing before it.
    EXPECT_FALSE(topLeftText(document.pdf, 5).contains(QStringLiteral("szt.")));
}

TEST(OfferDocument, DrawingsThatCannotBeAppendedAreToldAndTheRestKept)
{
    // Skipped drawings are listed in the order they were given, so the reasons can be checked by
    // position: password-protected, damaged, missing. None of them leaves a page behind, and the
    // fourth drawing follows the sheet directly as page 2.
    const OfferDocument document =
        assembleOfferDocument(sheetPdf(OfferSheetPainter(sampleSheet())),
                              {drawing("pr6531_1.pdf"), drawing("truncated-P0017_REV_B.pdf"),
                               drawing("nie-ma.pdf"), drawing("P0011_REV_E.pdf")});
    ASSERT_EQ(document.skipped.size(), 3u);
    EXPECT_EQ(document.skipped[0].file, "pr6531_1.pdf");
    EXPECT_EQ(document.skipped[0].reason, "plik chroniony hasłem");
    EXPECT_EQ(document.skipped[1].reason, "plik uszkodzony");
    EXPECT_EQ(document.skipped[2].reason, "brak pliku");
    ASSERT_EQ(document.drawings.size(), 1u);
    EXPECT_EQ(document.pages, 2);
    EXPECT_TRUE(topLeftText(document.pdf, 2).contains(QStringLiteral("Cena jedn.")));
}

TEST(OfferDocument, OnlyQuotedPdfDrawingsAreAppendedInOfferOrder)
{
    Offer offer;
    offer.currency = "PLN";
    // b.pdf stands before a.PDF to show that the offer's order counts and not the alphabet, and
    // the capital extension shows that case does not matter. The other three each fail for a
    // single reason: a draft, another file type, an empty name.
    for (const auto& [pdf, status] :
         {std::pair{"b.pdf", kComponentQuoted}, std::pair{"a.PDF", kComponentQuoted},
          std::pair{"c.pdf", kComponentDraft}, std::pair{"d.step", kComponentQuoted},
          std::pair{"", kComponentQuoted}}) {
        OfferComponent component;
        component.pdf = pdf;
        component.status = status;
        offer.components.push_back(component);
    }
    const auto drawings = drawingsToAppend(offer, "/ws/OF-1", "PLN");
    ASSERT_EQ(drawings.size(), 2u);
    EXPECT_EQ(drawings[0].file, "b.pdf");
    EXPECT_EQ(drawings[0].path, std::filesystem::path("/ws/OF-1/b.pdf"));
    EXPECT_EQ(drawings[1].file, "a.PDF");
}

TEST(OfferDocument, LinksInsideADrawingLeadToItsCopiedPages)
{
    const OfferDocument document =
        assembleOfferDocument(sheetPdf(OfferSheetPainter(sampleSheet())), {drawing("issue14847.pdf")});
    QPDF result;
    result.processMemoryFile("result.pdf", document.pdf.constData(),
                             static_cast<std::size_t>(document.pdf.size()));
    // Object number and generation together identify a page. A link to a second copy outside the
    // page tree would carry another identity and fail.
    std::set<QPDFObjGen> pages;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(result).getAllPages())
        pages.insert(page.getObjectHandle().getObjGen());
    int links = 0;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(result).getAllPages())
        for (QPDFAnnotationObjectHelper& annotation : page.getAnnotations("/Link")) {
            QPDFObjectHandle destination = annotation.getObjectHandle().getKey("/Dest");
            ASSERT_TRUE(destination.isArray()) << "a link that leads nowhere is removed";
            EXPECT_TRUE(pages.contains(destination.getArrayItem(0).getObjGen()));
            ++links;
        }
    // Without this count the loop would also pass on a document that had lost its links.
    EXPECT_EQ(links, 10);
}
