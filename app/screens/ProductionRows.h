#pragma once

#include "wycenix/domain/Client.h"
#include "wycenix/domain/ProductionLines.h"
#include "wycenix/domain/ProductionOrder.h"

#include <QString>
#include <QVariantList>
#include <optional>
#include <string>
#include <vector>

namespace wycenix {

class ProductionStore;

// What the production screens show alike of an order and its lines.

// The production statuses in their order, as maps value, label and mark.
QVariantList productionStatusChoices();

// "3/5 gotowe"
QString progressText(const Progress& progress);

// The company of the order's client, "—" when the order has none or the client is gone.
QString productionClientName(const ProductionOrder& order, const std::vector<Client>& clients);

// The line's material, "—" when it names none, then " · " and the stock size when known.
QString materialText(const ProductionItem& line);

// Who made the order, "—" when nobody was named.
QString productionCreatedBy(const ProductionOrder& order);

// The line beside the status buttons after a status could not be written.
QString statusWriteFailure(const std::string& error);

// The line with `lineId` in `order`, null when there is none.
const ProductionItem* lineOf(const ProductionOrder& order, const std::string& lineId);

// Gives a line a new status through the store; nothing happens when the line already has it (no
// history entry). What the screen shows beside the line's buttons afterwards: the failure's line,
// or "" once written; nothing when nothing was written.
std::optional<QString> changeLineStatus(ProductionStore& production, const std::string& orderId,
                                        const std::string& lineId, const std::string& status);

} // namespace wycenix
