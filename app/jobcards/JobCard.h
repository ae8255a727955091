#pragma once

#include "wycenix/domain/ProductionOrder.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class QPainter;

namespace wycenix {

// The order and line ids a job card's code names.
struct JobCardCode {
    std::string orderId;
    std::string lineId;
    bool operator==(const JobCardCode&) const = default;
};

// What a job card's QR code holds: "WXPROD:" + order id + ":" + line id.
std::string jobCardPayload(const JobCardCode& code);
// The ids of exactly that form; nothing for any other text (another prefix or letter case, another
// number of ":"-separated pieces).
std::optional<JobCardCode> parseJobCardPayload(const std::string& text);

// Everything a job card shows of an order's line, as texts.
struct JobCard {
    QString orderNumber;
    QString title;
    bool withoutPdf = false; // the print holds the card alone
    QString quantity;        // "12 szt."
    QString material;
    QString stock;
    QStringList operations;
    QStringList services;
    QString payload;
    QString footer; // "Karta wygenerowana 05.03.2025 · Wycenix"
};

JobCard jobCardOf(const ProductionOrder& order, const ProductionItem& line, const std::string& today);

// Where the card's QR image stands: shown, still being made, or not to be had.
enum class QrState { Shown, Loading, Unavailable };

// The widest a card is drawn, in its own pixels.
inline constexpr qreal kJobCardWidth = 780;

// Draws the card black on white (frame, rules and text as shapes and vector text; the QR image
// unsmoothed) from the top left of the painter's coordinates, `width` wide; answers its height.
// Without a painter it only measures. The preview and the printed page use the same drawing.
qreal paintJobCard(QPainter* painter, const JobCard& card, const QImage& qr, QrState qrState,
                   qreal width = kJobCardWidth);

} // namespace wycenix
