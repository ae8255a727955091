/*
 * Builds the texts and status choices that the production screens share, and carries a status
 * change to the store. The text helpers put a dash where an order or line names nothing.
 * changeLineStatus looks up the order, then its line through lineOf, and writes only a status that
 * differs.
 */
#include "ProductionRows.h"

#include "stores/ProductionStore.h"

#include <QVariantMap>
#include <algorithm>

namespace wycenix {

QVariantList productionStatusChoices()
{
    QVariantList choices;
    for (const char* status : kProductionStatuses)
        choices.push_back(QVariantMap{
            {QStringLiteral("value"), QString::fromLatin1(status)},
            {QStringLiteral("label"), QString::fromStdString(productionStatusLabel(status))},
            {QStringLiteral("mark"), QString::fromStdString(productionStatusMark(status))},
        });
    return choices;
}

QString progressText(const Progress& progress)
{
    // The first arg fills %1 and the second %2, so 3 done of 5 gives "3/5 gotowe".
    return QStringLiteral("%1/%2 gotowe").arg(progress.done).arg(progress.total);
}

QString productionClientName(const ProductionOrder& order, const std::vector<Client>& clients)
{
    if (order.clientId) {
        const auto client = std::find_if(clients.begin(), clients.end(),
                                         [&](const Client& c) { return c.id == *order.clientId; });
        // A client found with an empty company also ends in the dash below.
        if (client != clients.end() && !client->company.empty())
            return QString::fromStdString(client->company);
    }
    return QStringLiteral("—");
}

QString materialText(const ProductionItem& line)
{
    QString text =
        line.materialName.empty() ? QStringLiteral("—") : QString::fromStdString(line.materialName);
    // The summary is added even after the dash: "S355" with "⌀25×120 mm" gives "S355 · ⌀25×120
    // mm", and without a name "— · ⌀25×120 mm".
    if (!line.materialSummary.empty())
        text += QStringLiteral(" · ") + QString::fromStdString(line.materialSummary);
    return text;
}

QString productionCreatedBy(const ProductionOrder& order)
{
    return order.createdBy.empty() ? QStringLiteral("—") : QString::fromStdString(order.createdBy);
}

QString statusWriteFailure(const std::string& error)
{
    return QStringLiteral("⚠ Nie udało się zapisać statusu: ") + QString::fromStdString(error);
}

const ProductionItem* lineOf(const ProductionOrder& order, const std::string& lineId)
{
    const auto line = std::find_if(order.components.begin(), order.components.end(),
                                   [&](const ProductionItem& item) { return item.id == lineId; });
    // The pointer leads into the order's own components, so it must not outlive the order passed
    // in.
    return line == order.components.end() ? nullptr : &*line;
}

std::optional<QString> changeLineStatus(ProductionStore& production, const std::string& orderId,
                                        const std::string& lineId, const std::string& status)
{
    // Held in a local until the end because `line` points into it.
    const std::optional<ProductionOrder> order = production.orderById(orderId);
    const ProductionItem* line = order ? lineOf(*order, lineId) : nullptr;
    // A missing order, a missing line and an unchanged status all end the same way, without a
    // write.
    if (!line || line->status == status)
        return std::nullopt;
    const Result<void> written = production.setComponentStatus(orderId, lineId, status);
    // The empty text differs from nullopt: it tells the caller that a write succeeded, so an older
    // failure can go.
    return written ? QString() : statusWriteFailure(written.error());
}

} // namespace wycenix
