/*
 * Takes a scanned code to the card of one production line and writes the statuses pressed on it.
 * submit parses the text and keeps the code only if the store has its line; card then looks the
 * line up anew on each read, so it shows current data. m_code decides whether there is a card,
 * while the error, confirmation and write failure are kept beside it. Each change to this state
 * ends with the one signal that all changing properties share.
 */
#include "ProductionScanModel.h"

#include "ProductionRows.h"
#include "shell/Router.h"
#include "stores/ProductionStore.h"
#include "wycenix/domain/NumberFormat.h"

namespace wycenix {

namespace {

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

const QString kNotFound = QStringLiteral("Nie znaleziono komponentu dla tego kodu");

} // namespace

ProductionScanModel::ProductionScanModel(ProductionStore& production, Router& router, QObject* parent)
    : ScreenModel(parent), m_production(production), m_router(router)
{
    // The card shows the line as the store holds it now.
    follow(&m_production, &ProductionStore::ordersChanged, &ProductionScanModel::followStore);
}

void ProductionScanModel::followStore()
{
    // A line gone from the store (its order removed, another workspace) is not a card with
    // buttons that set nothing: the code now finds nothing.
    if (m_code && !lineFound(*m_code)) {
        m_code.reset();
        m_error = kNotFound;
        m_justSet.clear();
        m_statusError.clear();
    }
    // Sent even when the line is still there, because its status or texts may have changed in the
    // store.
    emit changed();
}

bool ProductionScanModel::lineFound(const JobCardCode& code) const
{
    const std::optional<ProductionOrder> order = m_production.orderById(code.orderId);
    return order && lineOf(*order, code.lineId);
}

QVariantMap ProductionScanModel::card() const
{
    if (!m_code)
        return {};
    // `line` points into this local order, so the map is filled before the function returns.
    const std::optional<ProductionOrder> order = m_production.orderById(m_code->orderId);
    const ProductionItem* line = order ? lineOf(*order, m_code->lineId) : nullptr;
    if (!line)
        return {};
    // A quantity of 12 and the material "S355 · ⌀25×120 mm" give "12 szt. · S355 · ⌀25×120 mm".
    const QString details =
        qs(formatNumber(line->quantity)) + QStringLiteral(" szt. · ") + materialText(*line);
    return {
        {QStringLiteral("orderNumber"), qs(order->number)},
        {QStringLiteral("title"), qs(line->title)},
        {QStringLiteral("status"), qs(line->status)},
        {QStringLiteral("statusLabel"), qs(productionStatusLabel(line->status))},
        {QStringLiteral("details"), details},
        {QStringLiteral("confirmation"),
         m_justSet.empty() ? QString()
                           : QStringLiteral("✓ Ustawiono status: ") + qs(productionStatusLabel(m_justSet))},
        {QStringLiteral("statusError"), m_statusError},
    };
}

QVariantList ProductionScanModel::statuses() const
{
    return productionStatusChoices();
}

void ProductionScanModel::submit(const QString& text)
{
    // Trimmed first, so a scan of blanks alone counts as empty and leaves the present card as it
    // is.
    const std::string scanned = text.trimmed().toStdString();
    if (scanned.empty())
        return;
    // The last card's confirmation and failure must not show on the next one, even when the same
    // code is scanned again.
    m_justSet.clear();
    m_statusError.clear();
    m_code = parseJobCardPayload(scanned);
    if (!m_code) {
        m_error = QStringLiteral("Nieznany kod — spróbuj ponownie");
    } else if (!lineFound(*m_code)) {
        // found() looks only at m_code, so a code without a line must be dropped or it would
        // report a card that is empty.
        m_code.reset();
        m_error = kNotFound;
    } else {
        m_error.clear();
    }
    emit changed();
}

void ProductionScanModel::setStatus(const QString& status)
{
    if (!m_code)
        return;
    // Also the status the line has: the scanner records every press.
    const Result<void> written =
        m_production.setComponentStatus(m_code->orderId, m_code->lineId, status.toStdString());
    // Both texts are set on every press: a failure removes an earlier confirmation, and a success
    // removes an earlier failure.
    m_justSet = written ? status.toStdString() : std::string();
    m_statusError = written ? QString() : statusWriteFailure(written.error());
    emit changed();
}

void ProductionScanModel::clear()
{
    m_code.reset();
    m_error.clear();
    m_justSet.clear();
    m_statusError.clear();
    emit changed();
}

void ProductionScanModel::back()
{
    m_router.navigate(QStringLiteral("/production"));
}

} // namespace wycenix
