/*
 * Turns one line of a production order into the maps and history rows the page binds to, and
 * rebuilds them when the store reports a change. The first rebuild that finds the line also starts
 * reading its drawings, and their bytes arrive later under a separate signal. Status changes go
 * through the store, while the failure text is kept here and merged in by another rebuild.
 * Navigation to a neighbouring line looks the order up afresh, so it follows the current sequence
 * of lines.
 */
#include "ProductionComponentModel.h"

#include "DrawingReading.h"
#include "ProductionRows.h"
#include "platform/PlatformBridge.h"
#include "shell/Router.h"
#include "stores/ProductionStore.h"
#include "stores/SettingsStore.h"
#include "wycenix/domain/DateFormat.h"
#include "wycenix/domain/FileNames.h"
#include "wycenix/domain/NumberFormat.h"

#include <QDateTime>

namespace wycenix {

namespace {

// These names must match the keys of the history rows built in `rebuild`.
const QStringList kHistoryFields{QStringLiteral("id"), QStringLiteral("status"), QStringLiteral("label"),
                                 QStringLiteral("time")};

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

QStringList textList(const std::vector<std::string>& names)
{
    QStringList list;
    for (const std::string& name : names)
        list << qs(name);
    return list;
}

// "05.03.2025 08:12 · Anna Nowak" in local time.
QString historyTime(const StatusChange& change)
{
    // A timestamp that cannot be parsed is shown as stored, so the entry keeps some time text.
    const std::optional<std::int64_t> ms = parseDateText(change.at);
    QString time =
        ms ? QDateTime::fromMSecsSinceEpoch(*ms).toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))
           : qs(change.at);
    if (change.by && !change.by->empty())
        time += QStringLiteral(" · ") + qs(*change.by);
    return time;
}

} // namespace

// The store signal reports later changes only, so the explicit `rebuild` supplies the first
// content. It may already start the drawing readers, which is why it comes last.
ProductionComponentModel::ProductionComponentModel(Dependencies dependencies, const QString& orderId,
                                                   const QString& componentId, QObject* parent)
    : ScreenModel(parent), m_deps(dependencies), m_orderId(orderId.toStdString()),
      m_lineId(componentId.toStdString()), m_history(kHistoryFields)
{
    follow(&m_deps.production, &ProductionStore::ordersChanged, &ProductionComponentModel::rebuild);
    rebuild();
}

QVariantList ProductionComponentModel::statuses() const
{
    return productionStatusChoices();
}

QString ProductionComponentModel::pdfName() const
{
    return qs(m_pdfName);
}

QString ProductionComponentModel::stepName() const
{
    return qs(m_stepName);
}

void ProductionComponentModel::rebuild()
{
    const std::optional<ProductionOrder> order = m_deps.production.orderById(m_orderId);
    const ProductionItem* line = order ? lineOf(*order, m_lineId) : nullptr;
    // Empty maps are what `orderFound` and `lineFound` test, so clearing first makes a vanished
    // order or line read as not found.
    m_header.clear();
    m_line.clear();
    QList<QVariantMap> history;
    if (order) {
        const auto& lines = order->components;
        // `line` points into the order's own vector, so subtracting its start gives the index. The
        // third of five lines gets position 3 and both neighbours; the fifth has no next. Position
        // 0 means the line is not in the order, and both flags come out false.
        const int position = line ? static_cast<int>(line - lines.data()) + 1 : 0;
        const int count = static_cast<int>(lines.size());
        m_header = {
            {QStringLiteral("orderNumber"), qs(order->number)},
            {QStringLiteral("offerNumber"), qs(order->offerNumber)},
            {QStringLiteral("position"), position},
            {QStringLiteral("count"), count},
            {QStringLiteral("hasPrevious"), position > 1},
            {QStringLiteral("hasNext"), position > 0 && position < count},
        };
    }
    if (line) {
        m_line = {
            {QStringLiteral("title"), qs(line->title)},
            {QStringLiteral("status"), qs(line->status)},
            {QStringLiteral("statusLabel"), qs(productionStatusLabel(line->status))},
            {QStringLiteral("quantity"), qs(formatNumber(line->quantity))},
            {QStringLiteral("materialName"),
             line->materialName.empty() ? QStringLiteral("—") : qs(line->materialName)},
            {QStringLiteral("materialSummary"),
             line->materialSummary.empty() ? QStringLiteral("—") : qs(line->materialSummary)},
            {QStringLiteral("operations"), textList(line->operations)},
            {QStringLiteral("services"), textList(line->externalServices)},
            {QStringLiteral("statusError"), m_statusError},
        };
        // Ids are positions in the history: the first change gets "0", the second "1".
        for (std::size_t i = 0; i < line->statusHistory.size(); ++i) {
            const StatusChange& change = line->statusHistory[i];
            history.push_back({
                {QStringLiteral("id"), QString::number(i)},
                {QStringLiteral("status"), qs(change.status)},
                {QStringLiteral("label"), qs(productionStatusLabel(change.status))},
                {QStringLiteral("time"), historyTime(change)},
            });
        }
        // A PDF name that is a STEP file: the line was made from a model alone.
        const bool modelOnly = isStepFile(line->pdf);
        // With a `pdf` of "part.step" the PDF name becomes empty and the model name "part.step",
        // whatever `stepFile` holds. Otherwise each name comes from its own field, and a missing
        // `stepFile` gives an empty name.
        m_pdfName = modelOnly ? std::string() : line->pdf;
        m_stepName = modelOnly ? line->pdf : line->stepFile.value_or("");
    }
    m_history.setRows(history);
    emit changed();
    // Runs after the names are set, because `loadDrawings` passes them to the reader. The flag
    // keeps later store changes from reading the files again.
    if (line && !m_readingStarted)
        loadDrawings(*order);
}

QString ProductionComponentModel::neighbour(int step) const
{
    const std::optional<ProductionOrder> order = m_deps.production.orderById(m_orderId);
    const ProductionItem* line = order ? lineOf(*order, m_lineId) : nullptr;
    if (!line)
        return {};
    // Signed arithmetic matters here: one step back from index 0 gives -1, which the range check
    // catches, where an unsigned index would wrap round. In an order of three lines, a step
    // forward from index 2 gives 3 and also returns an empty id.
    const std::ptrdiff_t index = (line - order->components.data()) + step;
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(order->components.size()))
        return {};
    return qs(order->components[static_cast<std::size_t>(index)].id);
}

void ProductionComponentModel::setStatus(const QString& status)
{
    // No value means there is nothing to update. An empty text clears an earlier failure, and any
    // other text is the failure to show.
    const std::optional<QString> shown =
        changeLineStatus(m_deps.production, m_orderId, m_lineId, status.toStdString());
    if (!shown)
        return;
    m_statusError = *shown;
    // The failure text is not part of the store, and a rebuild triggered during the call above
    // would still have used the old one, so the line is built again.
    rebuild();
}

void ProductionComponentModel::goTo(const QString& lineId)
{
    // `neighbour` returns an empty id past either end, which makes previous and next do nothing
    // there.
    if (!lineId.isEmpty())
        m_deps.router.navigate(QStringLiteral("/production/%1/c/%2").arg(qs(m_orderId), lineId));
}

void ProductionComponentModel::goPrevious()
{
    goTo(neighbour(-1));
}

void ProductionComponentModel::goNext()
{
    goTo(neighbour(1));
}

void ProductionComponentModel::back()
{
    m_deps.router.navigate(orderFound() ? QStringLiteral("/production/") + qs(m_orderId)
                                        : QStringLiteral("/production"));
}

void ProductionComponentModel::printCard()
{
    if (lineFound())
        m_deps.router.navigate(QStringLiteral("/production/%1/c/%2/print").arg(qs(m_orderId), qs(m_lineId)));
}

void ProductionComponentModel::goToSourceOffer()
{
    const std::optional<ProductionOrder> order = m_deps.production.orderById(m_orderId);
    const ProductionItem* line = order ? lineOf(*order, m_lineId) : nullptr;
    if (line)
        m_deps.router.navigate(
            QStringLiteral("/offers/%1/c/%2").arg(qs(order->offerId), qs(line->sourceComponentId)));
}

void ProductionComponentModel::loadDrawings(const ProductionOrder& order)
{
    // Set before the signal because `drawingsLoaded` is derived from it: true before reading
    // starts, false from here on, and true again once the bytes arrive.
    m_readingStarted = true;
    emit drawingsChanged();
    // A file that cannot be read leaves its viewer empty; after a failed PDF the model is not read.
    readDrawings(m_readers, m_deps.bridge,
                 {m_deps.settings.workspace().toStdString(), productionFolderPath(order.folder), m_pdfName,
                  m_stepName, true},
                 this, [this](DrawingBytes bytes) {
                     // Both byte arrays and the flag are in place before the single signal, so a
                     // listener does not see loaded drawings with old bytes.
                     m_pdfData = bytes.pdf;
                     m_stepData = bytes.step;
                     m_drawingsLoaded = true;
                     emit drawingsChanged();
                 });
}

} // namespace wycenix
