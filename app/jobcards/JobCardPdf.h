#pragma once

#include "JobCard.h"
#include "wycenix/core/Result.h"
#include "wycenix/domain/ProductionOrder.h"

#include <QByteArray>
#include <QImage>
#include <string>
#include <vector>

namespace wycenix {

class PlatformBridge;

// One line's card as the screen shows it: its texts and its QR image in its present state.
struct JobCardSheet {
    ProductionItem line;
    JobCard card;
    QImage qr;
    QrState qrState = QrState::Unavailable;
};

// The QR code of a card's payload as `fetch_qr_png` makes it; a null image when it cannot be made
// (the card then shows "Kod QR niedostępny").
QImage jobCardQrImage(const PlatformBridge& bridge, const QString& payload);
// The line's sheet with its code made now.
JobCardSheet jobCardSheet(const PlatformBridge& bridge, const ProductionOrder& order,
                          const ProductionItem& line, const std::string& today);

struct JobCardPdf {
    std::string path; // the written file, in full
    std::vector<std::string> warnings;
};

struct ComposedJobCards {
    QByteArray pdf;
    std::vector<std::string> warnings; // "<title>: …", one per drawing that could not be attached
};

// "Karta-" + the line's title for one sheet, "Karty-produkcyjne-" + the order's number for several,
// runs of characters a file name cannot hold made one "-".
std::string jobCardPdfFileName(const ProductionOrder& order, const std::vector<JobCardSheet>& sheets);

// Each sheet's drawing pages (its PDF in the order's production folder) followed by its card, drawn
// as vector text on a page of the drawing's first page size (A4 portrait without one), fitted
// inside 24 pt margins; a drawing that is missing or does not open is told as a warning and the
// card still printed. Only reads the workspace; runs on any thread.
Result<ComposedJobCards> composeJobCardPdf(const ProductionOrder& order,
                                           const std::vector<JobCardSheet>& sheets,
                                           const PlatformBridge& bridge, const std::string& workspace);

// The composed PDF written into the production folder through `save_pdf_file` (replacing one of the
// same name). Runs on any thread; opens nothing.
Result<JobCardPdf> buildJobCardPdf(const ProductionOrder& order, const std::vector<JobCardSheet>& sheets,
                                   PlatformBridge& bridge, const std::string& workspace);

} // namespace wycenix
