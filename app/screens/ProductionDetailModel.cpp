/*
 * Presents a whole production order: a map for its heading and one row for each line, both rebuilt
 * from the stores on a change. Orders, offers and settings are followed together because the
 * heading mixes data from the three. Status failures are remembered per line outside the stores
 * and joined to the rows during a rebuild. Actions that need the full order fetch it again, since
 * only display values are kept here.
 */
#include "ProductionDetailModel.h"

#include "ProductionRows.h"
#include "platform/PlatformBridge.h"
#include "shell/Router.h"
#include "stores/OfferStore.h"
#include "stores/ProductionStore.h"
#include "stores/SettingsStore.h"
#include "wycenix/domain/DateFormat.h"
#include "wycenix/domain/NumberFormat.h"

#include <QFileInfo>

namespace wycenix {

namespace {

// These names must match the keys of the line rows built in `rebuild`.
const QStringList kLineFields{QStringLiteral("id"),         QStringLiteral("title"),
                              QStringLiteral("quantity"),   QStringLiteral("material"),
                              QStringLiteral("operations"), QStringLiteral("services"),
                              QStringLiteral("status"),     QStringLiteral("statusError")};

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

QString joinedOrDash(const std::vector<std::string>& names)
{
    QStringList list;
    for (const std::string& name : names)
        list << qs(name);
    return list.isEmpty() ? QStringLiteral("—") : list.join(QStringLiteral(", "));
}

} // namespace

// `m_printer` copies its callbacks out of `m_deps`, which therefore has to be declared before it.
// The workspace is asked for at each call, so a changed setting reaches the printer.
ProductionDetailModel::ProductionDetailModel(Dependencies dependencies, const QString& orderId,
                                             QObject* parent)
    : ScreenModel(parent), m_deps(dependencies), m_orderId(orderId.toStdString()), m_lines(kLineFields),
      m_printer(
          {m_deps.bridge, [settings = &m_deps.settings] { return settings->workspace(); }, m_deps.today})
{
    follow(&m_deps.production, &ProductionStore::ordersChanged, &ProductionDetailModel::rebuild);
    // The offer link works only while the offer exists.
    follow(&m_deps.offers, &OfferStore::offersChanged, &ProductionDetailModel::rebuild);
    // Client names live in the settings.
    follow(&m_deps.settings, &SettingsStore::settingsChanged, &ProductionDetailModel::rebuild);
    rebuild();
}

bool ProductionDetailModel::found() const
{
    // Reflects the last rebuild: the map is filled when the order exists and cleared when it does
    // not.
    return !m_order.isEmpty();
}

QVariantList ProductionDetailModel::statuses() const
{
    return productionStatusChoices();
}

void ProductionDetailModel::rebuild()
{
    const std::optional<ProductionOrder> order = m_deps.production.orderById(m_orderId);
    QList<QVariantMap> rows;
    if (!order) {
        // `rows` stays empty on this path, so the line list is emptied along with the heading.
        m_order.clear();
    } else {
        // Counted once, so the progress text and the `complete` flag come from the same figures.
        const Progress done = progress(*order);
        m_order = {
            {QStringLiteral("number"), qs(order->number)},
            {QStringLiteral("progress"), progressText(done)},
            {QStringLiteral("complete"), done.complete()},
            {QStringLiteral("offerNumber"), qs(order->offerNumber)},
            {QStringLiteral("offerLinked"), m_deps.offers.offerById(order->offerId).has_value()},
            {QStringLiteral("client"), productionClientName(*order, m_deps.settings.clients())},
            {QStringLiteral("created"), qs(formatDate(order->createdAt))},
            {QStringLiteral("createdBy"), productionCreatedBy(*order)},
            {QStringLiteral("hasLines"), !order->components.empty()},
        };
        for (const ProductionItem& line : order->components) {
            // Looked up with `find` because indexing the map would add an empty entry for each
            // line without a failure.
            const auto error = m_statusErrors.find(line.id);
            rows.push_back({
                {QStringLiteral("id"), qs(line.id)},
                {QStringLiteral("title"), qs(line.title)},
                {QStringLiteral("quantity"), qs(formatNumber(line.quantity))},
                {QStringLiteral("material"), materialText(line)},
                {QStringLiteral("operations"), joinedOrDash(line.operations)},
                {QStringLiteral("services"), joinedOrDash(line.externalServices)},
                {QStringLiteral("status"), qs(line.status)},
                {QStringLiteral("statusError"), error == m_statusErrors.end() ? QString() : error->second},
            });
        }
    }
    m_lines.setRows(rows);
    emit orderChanged();
}

void ProductionDetailModel::setStatus(const QString& lineId, const QString& status)
{
    // There are three outcomes: no value leaves everything as it is, an empty text drops this
    // line's earlier failure, and any other text replaces it. Failures of other lines stay
    // untouched.
    const std::optional<QString> shown =
        changeLineStatus(m_deps.production, m_orderId, lineId.toStdString(), status.toStdString());
    if (!shown)
        return;
    if (shown->isEmpty())
        m_statusErrors.erase(lineId.toStdString());
    else
        m_statusErrors[lineId.toStdString()] = *shown;
    // The failure map belongs to this model and changes after the store call has returned, so the
    // rows need building again to show it.
    rebuild();
}

void ProductionDetailModel::openComponent(const QString& lineId)
{
    // The check covers the order alone; the line id goes into the route as given.
    if (found())
        m_deps.router.navigate(QStringLiteral("/production/%1/c/%2").arg(qs(m_orderId), lineId));
}

void ProductionDetailModel::goToOffer()
{
    const std::optional<ProductionOrder> order = m_deps.production.orderById(m_orderId);
    // Asks the store again instead of using `offerLinked` from the map, so an offer that no longer
    // exists is not opened.
    if (order && m_deps.offers.offerById(order->offerId))
        m_deps.router.navigate(QStringLiteral("/offers/") + qs(order->offerId));
}

void ProductionDetailModel::printAll()
{
    const std::optional<ProductionOrder> order = m_deps.production.orderById(m_orderId);
    // Cards are requested in the order's own sequence of lines, and an order without lines prints
    // nothing.
    if (order && !order->components.empty())
        m_printer.print(*order, order->components);
}

void ProductionDetailModel::openOrderFolder()
{
    const QString workspace = m_deps.settings.workspace();
    const std::optional<ProductionOrder> order = m_deps.production.orderById(m_orderId);
    // An empty workspace would turn the path below into "/_production/..." at the root of the file
    // system, so it stops here without a message.
    if (workspace.isEmpty() || !order)
        return;
    const QString path = workspace + QStringLiteral("/_production/") + qs(order->folder);
    QString error;
    // Tested before the file manager is started, so that a missing folder and a failed launch get
    // different messages. A plain file at that path also counts as a missing folder.
    if (!QFileInfo(path).isDir())
        error = QStringLiteral("Folder nie istnieje: ") + path;
    else if (!m_deps.bridge.openPath(path))
        error = QStringLiteral("Nie udało się uruchomić menedżera plików.");
    // `error` is still empty only when the folder exists and the bridge reported success, so a
    // normal opening shows no alert.
    if (!error.isEmpty())
        m_deps.bridge.alert(QStringLiteral("Nie udało się otworzyć folderu.\nŚcieżka: ") + path +
                                QStringLiteral("\n\n") + error,
                            QStringLiteral("Błąd otwierania folderu"));
}

} // namespace wycenix
