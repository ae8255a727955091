/*
 * Composes the drawings and job cards of an order into one PDF and stores it in the production
 * folder. jobCardSheet prepares a line's texts and QR image; composeJobCardPdf appends each line's
 * drawing and then its card, which cardPage renders to the drawing's page size; buildJobCardPdf
 * encodes the bytes and passes them to the bridge. Trouble with a single drawing becomes a
 * warning, while a failure in composing the document or saving it ends the job with an error.
 */
#include "JobCardPdf.h"

#include "PdfComposer.h"
#include "platform/PlatformBridge.h"
#include "wycenix/core/Base64.h"
#include "wycenix/domain/FileNames.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <algorithm>

namespace wycenix {
namespace {

constexpr double kA4Width = 595.28;
constexpr double kA4Height = 841.89;
constexpr double kPageMargin = 24;
constexpr double kPointsPerMm = 72 / 25.4;
constexpr int kResolution = 720; // device units per inch: a tenth of a point

// Replaces before trimming, and a run becomes a single dash: "A/B:*1" gives "A-B-1". The result
// can be empty, so both uses in jobCardPdfFileName have a fallback.
std::string cleanFileNamePart(const std::string& text)
{
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|]+"));
    return QString::fromStdString(text).replace(forbidden, QStringLiteral("-")).trimmed().toStdString();
}

// The card as one page of `size`, fitted inside the margins and centred.
QByteArray cardPage(const JobCardSheet& sheet, PageSize size)
{
    const double cardHeight = paintJobCard(nullptr, sheet.card, sheet.qr, sheet.qrState);
    // The tighter side decides. On A4 the width allows (595.28 - 48) / 780, about 0.70, so the
    // height takes over only for cards taller than about 1131. There is no upper limit: a large
    // drawing page enlarges the card.
    const double factor = std::min((size.width - 2 * kPageMargin) / kJobCardWidth,
                                   (size.height - 2 * kPageMargin) / cardHeight);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter and then the writer, which completes the PDF, before
        // `bytes` is returned.
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        writer.setPageSize(
            QPageSize(QSizeF(size.width / kPointsPerMm, size.height / kPointsPerMm), QPageSize::Millimeter));
        // The writer's own margins are zero so that the origin is the page's corner; the visible
        // margin comes from `factor` and the centring.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("Wycenix"));
        writer.setTitle(QStringLiteral("Karta produkcyjna ") + sheet.card.title);
        QPainter painter(&writer);
        const double unitsPerPoint = kResolution / 72.0;
        painter.scale(unitsPerPoint, unitsPerPoint);
        // Steps run from page to card: points first (10 device units each), then the centring
        // offset in points, then the card's own pixels. Moving the translation after the second
        // scale would shrink the offset too.
        painter.translate((size.width - kJobCardWidth * factor) / 2, (size.height - cardHeight * factor) / 2);
        painter.scale(factor, factor);
        paintJobCard(&painter, sheet.card, sheet.qr, sheet.qrState);
    }
    return bytes;
}

} // namespace

// A failed call, an answer that is not a string and data that is not a PNG all end in a null
// image, so the caller has one case to test.
QImage jobCardQrImage(const PlatformBridge& bridge, const QString& payload)
{
    const Result<Json> made = bridge.invoke("fetch_qr_png", {{"data", payload.toStdString()}});
    if (!made || !made.value().is_string())
        return {};
    return QImage::fromData(
        QByteArray::fromBase64(QByteArray::fromStdString(made.value().get<std::string>())), "PNG");
}

JobCardSheet jobCardSheet(const PlatformBridge& bridge, const ProductionOrder& order,
                          const ProductionItem& line, const std::string& today)
{
    JobCardSheet sheet{line, jobCardOf(order, line, today), {}, QrState::Unavailable};
    sheet.qr = jobCardQrImage(bridge, sheet.card.payload);
    sheet.qrState = sheet.qr.isNull() ? QrState::Unavailable : QrState::Shown;
    return sheet;
}

std::string jobCardPdfFileName(const ProductionOrder& order, const std::vector<JobCardSheet>& sheets)
{
    if (sheets.size() == 1) {
        const std::string title = cleanFileNamePart(sheets.front().line.title);
        return "Karta-" + (title.empty() ? std::string("komponent") : title) + ".pdf";
    }
    const std::string number = cleanFileNamePart(order.number);
    return "Karty-produkcyjne-" + (number.empty() ? order.folder : number) + ".pdf";
}

Result<ComposedJobCards> composeJobCardPdf(const ProductionOrder& order,
                                           const std::vector<JobCardSheet>& sheets,
                                           const PlatformBridge& bridge, const std::string& workspace)
{
    if (sheets.empty())
        return Error{"Brak komponentów do wydruku."};
    const std::string folder = productionFolderPath(order.folder);
    ComposedJobCards result;
    try {
        PdfComposer composer;
        for (const JobCardSheet& sheet : sheets) {
            // Set afresh for each sheet, so one drawing's page size does not pass to the next
            // line's card.
            PageSize cardSize{kA4Width, kA4Height};
            const std::string& drawing = sheet.line.pdf;
            if (!drawing.empty() && !isStepFile(drawing)) {
                const auto bytes = bridge.loadDrawingBytes(workspace, folder, drawing);
                // Two tests: the load itself may fail, or succeed without finding any bytes. Both
                // give the same warning.
                if (!bytes || !bytes.value()) {
                    result.warnings.push_back(sheet.line.title + ": nie znaleziono pliku rysunku.");
                } else {
                    // Caught here, a drawing that cannot be read costs only its own pages:
                    // cardSize stays A4 and the card is still appended. Exceptions from the other
                    // composer calls reach the outer handler.
                    try {
                        cardSize = composer.appendDrawing(*bytes.value(), drawing);
                    } catch (const std::exception&) {
                        result.warnings.push_back(sheet.line.title +
                                                  ": nie udało się dołączyć rysunku (uszkodzony plik PDF).");
                    }
                }
            }
            composer.appendGenerated(cardPage(sheet, cardSize));
        }
        result.pdf = composer.write();
    } catch (const std::exception& fault) {
        return Error{std::string("nie udało się złożyć dokumentu PDF (") + fault.what() + ")."};
    }
    return result;
}

Result<JobCardPdf> buildJobCardPdf(const ProductionOrder& order, const std::vector<JobCardSheet>& sheets,
                                   PlatformBridge& bridge, const std::string& workspace)
{
    auto composed = composeJobCardPdf(order, sheets, bridge, workspace);
    if (!composed)
        return Error{composed.error()};
    // Refers into `composed`, which must therefore stay alive until the bytes are encoded; only
    // the warnings are moved out, at the end.
    const QByteArray& pdf = composed.value().pdf;
    const std::string folder = productionFolderPath(order.folder);
    const std::string fileName = jobCardPdfFileName(order, sheets);
    const auto saved = bridge.savePdfFile(
        workspace, folder, fileName,
        encodeBase64(std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size()))));
    if (!saved)
        return Error{saved.error()};
    return JobCardPdf{workspace + "/" + folder + "/" + fileName, std::move(composed.value().warnings)};
}

} // namespace wycenix
