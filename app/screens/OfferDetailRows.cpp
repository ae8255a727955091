/*
 * Turns an offer into the ready-to-show maps, lists and strings of the offer detail: status steps
 * with their connecting lines, component rows, the quoted meter, the price summary and the status
 * history. Each function takes the offer by const reference and computes its answer afresh, so
 * nothing is cached and there is no required order of calls. Step states come from one place,
 * stateOf, which both the steps and the lines ask, so the two agree. Amounts pass through money,
 * which writes them in the offer's currency, and history times through historyTime.
 */
#include "OfferDetailRows.h"

#include "OfferFieldEdit.h"
#include "wycenix/domain/CostModel.h"
#include "wycenix/domain/DateFormat.h"
#include "wycenix/domain/FileNames.h"
#include "wycenix/domain/MoneyFormat.h"
#include "wycenix/domain/NumberFormat.h"
#include "wycenix/domain/OfferStatusRules.h"
#include "wycenix/domain/OfferTotals.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>

namespace wycenix {

namespace {

// Plain character pointers keep this a literal type, which lets the table below be constexpr.
struct Step {
    const char* status;
    const char* icon;
    const char* caption;
};

// The order is the rule here: stateOf compares positions in this table to tell done from pending.
// Rejected is left out because it is a side exit, handled as index 3, so a fourth entry here would
// collide with it.
constexpr std::array<Step, 3> kSteps{{
    {kOfferDraft, "✎", "w edycji"},
    {kOfferSent, "✉", "do klienta"},
    {kOfferAccepted, "✓", "finał"},
}};

QString label(const std::string& status)
{
    return QString::fromStdString(offerStatusLabel(status));
}

// done, active or pending for the step at `index` of the three (3 is the reject step).
QString stateOf(const Offer& offer, std::size_t index)
{
    // A rejected offer has no position in the table, so its states are fixed: draft and sent count
    // as done, accepted stays pending and the reject step is active.
    if (offer.status == kOfferRejected)
        return index < 2    ? QStringLiteral("done")
               : index == 3 ? QStringLiteral("active")
                            : QStringLiteral("pending");
    if (index == 3)
        return QStringLiteral("pending");
    const auto current = std::find_if(kSteps.begin(), kSteps.end(),
                                      [&offer](const Step& step) { return offer.status == step.status; });
    // A status that matches no step leaves each step pending.
    if (current == kSteps.end())
        return QStringLiteral("pending");
    // For a sent offer the position is 1: step 0 is done, step 1 active and step 2 pending.
    const auto position = static_cast<std::size_t>(current - kSteps.begin());
    if (index < position)
        return QStringLiteral("done");
    return index == position ? QStringLiteral("active") : QStringLiteral("pending");
}

QVariantMap stepMap(const Offer& offer, std::size_t index, const char* status, const char* icon,
                    const char* caption, const QString& tip)
{
    return {
        {QStringLiteral("status"), QString::fromUtf8(status)},
        {QStringLiteral("icon"), QString::fromUtf8(icon)},
        {QStringLiteral("label"), label(status)},
        {QStringLiteral("caption"), QString::fromUtf8(caption)},
        {QStringLiteral("tip"), tip},
        {QStringLiteral("state"), stateOf(offer, index)},
        {QStringLiteral("enabled"), offer.status != status && canChangeStatus(offer)},
    };
}

// Formats only and converts nothing: the amount must already be in the offer's currency.
QString money(double amount, const Offer& offer)
{
    return QString::fromStdString(formatMoney(amount, offer.currency));
}

} // namespace

QVariantList statusSteps(const Offer& offer)
{
    QVariantList steps;
    for (std::size_t i = 0; i < kSteps.size(); ++i)
        steps.push_back(
            stepMap(offer, i, kSteps[i].status, kSteps[i].icon, kSteps[i].caption, label(kSteps[i].status)));
    steps.push_back(
        stepMap(offer, 3, kOfferRejected, "✕", "koniec", QStringLiteral("Oznacz jako odrzuconą")));
    return steps;
}

// One entry per gap between neighbouring steps, so two for three steps. An entry holds the offer's
// status as the colour key, or is empty for an uncoloured line. Sent gives "sent's" key and then
// an empty string; accepted gives its key twice; a draft gives two empty strings.
QStringList statusLines(const Offer& offer)
{
    QStringList lines;
    const bool coloured =
        offer.status == kOfferSent || offer.status == kOfferAccepted || offer.status == kOfferRejected;
    // Starts at 1 because a line belongs to the step it leads to, and the first step has none
    // before it.
    for (std::size_t next = 1; next < kSteps.size(); ++next) {
        const bool reached = stateOf(offer, next) != QLatin1String("pending");
        lines.push_back(coloured && reached ? QString::fromStdString(offer.status) : QString());
    }
    return lines;
}

QVariantList componentRows(const Offer& offer, const std::string& baseCurrency)
{
    // Costs are divided by this rate to get the offer's currency: at a rate of 4, a unit price of
    // 100 is shown as 25.
    const double rate = rateFor(offer, baseCurrency);
    QVariantList rows;
    for (const OfferComponent& component : offer.components) {
        const CostBreakdown cost = computeComponentCost(component);
        rows.push_back(QVariantMap{
            {QStringLiteral("id"), QString::fromStdString(component.id)},
            {QStringLiteral("name"),
             QString::fromStdString(component.title.empty() ? component.pdf : component.title)},
            {QStringLiteral("isStep"), isStepFile(component.pdf)},
            {QStringLiteral("hasStep"), !isStepFile(component.pdf) && component.stepFile.has_value()},
            {QStringLiteral("quantity"), QString::fromStdString(formatNumber(component.quantity))},
            {QStringLiteral("unitPrice"), money(cost.unitPrice / rate, offer)},
            {QStringLiteral("lineValue"), money(cost.totalPrice / rate, offer)},
            {QStringLiteral("quoted"), component.status == kComponentQuoted},
            {QStringLiteral("statusLabel"), QString::fromStdString(componentStatusLabel(component.status))},
        });
    }
    return rows;
}

QVariantMap quotedMeter(const Offer& offer)
{
    const auto total = static_cast<int>(offer.components.size());
    const auto quoted =
        static_cast<int>(std::count_if(offer.components.begin(), offer.components.end(),
                                       [](const OfferComponent& c) { return c.status == kComponentQuoted; }));
    return {
        {QStringLiteral("quoted"), quoted},
        {QStringLiteral("total"), total},
        {QStringLiteral("percent"), total == 0 ? 0 : static_cast<int>(std::lround(100.0 * quoted / total))},
        {QStringLiteral("text"), QStringLiteral("%1 z %2 wycenione").arg(quoted).arg(total)},
    };
}

QVariantMap offerSummary(const Offer& offer, const std::string& baseCurrency)
{
    // Decides what a zero transport or discount looks like: a draft shows the "+ dodaj" prompt,
    // while a locked offer hides the row since nothing can be added.
    const bool locked = offer.status != kOfferDraft;
    const QString add = QStringLiteral("+ dodaj");
    const QString discount = QString::fromStdString(formatNumber(offer.discountPct)) +
                             QStringLiteral("% · − ") + money(discountAmount(offer, baseCurrency), offer);
    return {
        {QStringLiteral("currency"), QString::fromStdString(offer.currency)},
        {QStringLiteral("showRate"), offer.currency != baseCurrency},
        {QStringLiteral("rateLabel"),
         QStringLiteral("Kurs (%1 → %2)")
             .arg(QString::fromStdString(offer.currency), QString::fromStdString(baseCurrency))},
        {QStringLiteral("rate"), numberText(offer.exchangeRate).replace(u'.', u',')},
        {QStringLiteral("showComponents"), !offer.components.empty()},
        {QStringLiteral("componentsLabel"), QStringLiteral("Komponenty (%1)").arg(offer.components.size())},
        {QStringLiteral("subtotal"), money(shownSubtotal(offer, baseCurrency), offer)},
        {QStringLiteral("showTransport"), !(locked && offer.shippingFlat == 0)},
        {QStringLiteral("transport"),
         offer.shippingFlat == 0 ? add : money(shownTransport(offer, baseCurrency), offer)},
        {QStringLiteral("showDiscount"), !(locked && offer.discountPct == 0)},
        {QStringLiteral("discount"), offer.discountPct == 0 ? add : discount},
        {QStringLiteral("net"), money(netTotal(offer, baseCurrency), offer)},
    };
}

QVariantList historyRows(const Offer& offer)
{
    QVariantList rows;
    // Walks backwards so that the entry recorded last comes first.
    for (auto entry = offer.statusHistory.rbegin(); entry != offer.statusHistory.rend(); ++entry) {
        rows.push_back(QVariantMap{
            {QStringLiteral("label"), label(entry->status)},
            {QStringLiteral("by"), QString::fromStdString(entry->by.value_or(""))},
            {QStringLiteral("time"), historyTime(entry->at)},
            {QStringLiteral("current"), rows.isEmpty()},
        });
    }
    return rows;
}

QString historyTime(const std::string& at)
{
    const auto ms = parseDateText(at);
    // Text that can't be parsed as a date is shown as it stands rather than dropped.
    if (!ms)
        return QString::fromStdString(at);
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(*ms).toLocalTime();
    // The locale is named explicitly so that month names are Polish whatever the system's
    // language; the time itself follows the machine's time zone.
    return QLocale(QLocale::Polish, QLocale::Poland).toString(local, QStringLiteral("d MMM yyyy, HH:mm"));
}

} // namespace wycenix
