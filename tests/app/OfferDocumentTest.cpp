#include "../core/TemporaryFolder.h"
#include "SheetPdf.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

using namespace wycenix;

namespace {

// What poppler reads out of a PDF, page by page joined.
QString extractedText(const QByteArray& pdf)
{
    test::TemporaryFolder folder;
    const QString path = QString::fromStdString((folder.path() / "doc.pdf").string());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    QProcess poppler;
    poppler.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    EXPECT_TRUE(poppler.waitForFinished());
    return QString::fromUtf8(poppler.readAllStandardOutput());
}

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
    // DejaVu draws the no-break space with the space's glyph, so poppler reads either back.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b3[ \\x{00A0}]000,00[ \\x{00A0}]zł"))));
}

TEST(SheetPdf, OnePageTwoHundredTenMillimetresWide)
{
    OfferSheet sheet = sampleSheet();
    sheet.rows.resize(120, sheet.rows.front());
    const OfferSheetPainter painter(sheet);
    const QByteArray pdf = sheetPdf(painter);
    test::TemporaryFolder folder;
    const QString path = QString::fromStdString((folder.path() / "doc.pdf").string());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    ASSERT_TRUE(info.waitForFinished());
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << out.toStdString();
    const auto size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(out);
    ASSERT_TRUE(size.hasMatch());
    EXPECT_NEAR(size.captured(1).toDouble(), 595.3, 0.5);
    const double expectedMm = std::ceil(painter.height(kSheetLayoutWidth) * 210 / 900);
    EXPECT_NEAR(size.captured(2).toDouble(), expectedMm * 72 / 25.4, 0.5);
    EXPECT_GT(expectedMm, 1000) << "120 rows make one tall page";
}
