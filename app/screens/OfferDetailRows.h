#pragma once

#include "wycenix/domain/Offer.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <string>

namespace wycenix {

// What the offer detail shows of one offer, derived anew after every change of its copy.

// The three steps and the reject step, each a map: status, icon, label, caption, tip, state
// ("done", "active" or "pending"), enabled (not current and a change is allowed).
QVariantList statusSteps(const Offer& offer);

// The colour of the two lines between the three steps: the status whose colour a line takes
// ("sent", "accepted", "rejected"), or "" for none.
QStringList statusLines(const Offer& offer);

// One map per component in the offer's order: id, name, isStep, hasStep, quantity, unitPrice,
// lineValue (formatted in the offer's currency), quoted, statusLabel.
QVariantList componentRows(const Offer& offer, const std::string& baseCurrency);

// The components card's meter: quoted, total, percent (whole, rounded to nearest), text.
QVariantMap quotedMeter(const Offer& offer);

// The summary card: currency, showRate, rateLabel, rate, showComponents, componentsLabel, subtotal,
// showTransport, transport, showDiscount, discount, net. Locked offers hide transport and
// discount while they are 0.
QVariantMap offerSummary(const Offer& offer, const std::string& baseCurrency);

// The status history newest first, each a map: label, by ("" when none), time, current.
QVariantList historyRows(const Offer& offer);

// A stored timestamp in the workstation's time zone, pl-PL: "15 gru 2025, 14:07"; the text as it
// is when it is no date.
QString historyTime(const std::string& at);

} // namespace wycenix
