/*
 * Turns the store's production orders into list rows and keeps them current. The constructor ties
 * both stores' change signals to rebuildList, which sorts the orders, makes a row of each with
 * rowOf and hands them all to m_rows, where the difference is worked out. Loading state and the
 * count line are read straight from the store, and user actions only navigate through the router.
 */
#include "ProductionListModel.h"

#include "ProductionRows.h"
#include "shell/Router.h"
#include "stores/ProductionStore.h"
#include "stores/SettingsStore.h"
#include "wycenix/domain/DateFormat.h"

#include <algorithm>

namespace wycenix {

namespace {

// The first field must stay the id, since RecordListModel tells rows apart by it. The other names
// must match the keys rowOf fills: a role without its key yields an empty value.
const QStringList kRowFields{QStringLiteral("id"),          QStringLiteral("number"),
                             QStringLiteral("offerNumber"), QStringLiteral("client"),
                             QStringLiteral("progress"),    QStringLiteral("complete"),
                             QStringLiteral("created"),     QStringLiteral("createdBy")};

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

QVariantMap rowOf(const ProductionOrder& order, const std::vector<Client>& clients)
{
    const Progress done = progress(order);
    return {
        {QStringLiteral("id"), qs(order.id)},
        {QStringLiteral("number"), qs(order.number)},
        {QStringLiteral("offerNumber"), qs(order.offerNumber)},
        {QStringLiteral("client"), productionClientName(order, clients)},
        {QStringLiteral("progress"), progressText(done)},
        {QStringLiteral("complete"), done.complete()},
        {QStringLiteral("created"), qs(formatDate(order.createdAt))},
        {QStringLiteral("createdBy"), productionCreatedBy(order)},
    };
}

} // namespace

ProductionListModel::ProductionListModel(ProductionStore& production, SettingsStore& settings, Router& router,
                                         QObject* parent)
    : ScreenModel(parent), m_production(production), m_settings(settings), m_router(router),
      m_rows(kRowFields)
{
    follow(&m_production, &ProductionStore::ordersChanged, &ProductionListModel::rebuildList);
    follow(&m_production, &ProductionStore::loadingChanged, &ProductionListModel::loadingChanged);
    // Client names shown in the rows live in the settings.
    follow(&m_settings, &SettingsStore::settingsChanged, &ProductionListModel::rebuildList);
    // The signals only tell of later changes, so what the stores already hold is listed here.
    rebuildList();
}

bool ProductionListModel::loading() const
{
    return m_production.loading();
}

bool ProductionListModel::unread() const
{
    // A read in progress wins over an earlier failure, so loading and unread are never both true.
    return !m_production.loading() && m_production.readFailed();
}

QString ProductionListModel::countLine() const
{
    return QString::number(m_production.orders().size()) + QStringLiteral(" zleceń produkcyjnych");
}

void ProductionListModel::rebuildList()
{
    // Sorting pointers moves no order; they are used only within this call.
    std::vector<const ProductionOrder*> orders;
    for (const ProductionOrder& order : m_production.orders())
        orders.push_back(&order);
    // Numbers compared as text: a later year, then a higher running number, comes first.
    std::stable_sort(orders.begin(), orders.end(), [](const ProductionOrder* a, const ProductionOrder* b) {
        // With text comparison "9" would come before "10", so the order relies on numbers of equal
        // width.
        return a->number > b->number;
    });
    QList<QVariantMap> rows;
    for (const ProductionOrder* order : orders)
        rows.push_back(rowOf(*order, m_settings.clients()));
    // The whole list goes in each time, yet a changed progress alone reaches the view as one
    // changed row.
    m_rows.setRows(rows);
    emit listChanged();
}

void ProductionListModel::open(const QString& orderId)
{
    m_router.navigate(QStringLiteral("/production/") + orderId);
}

void ProductionListModel::openScanner()
{
    m_router.navigate(QStringLiteral("/production-scan"));
}

} // namespace wycenix
