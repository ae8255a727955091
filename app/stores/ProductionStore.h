#pragma once

#include "wycenix/core/Result.h"
#include "wycenix/domain/Identifiers.h"
#include "wycenix/domain/Offer.h"
#include "wycenix/domain/ProductionLines.h"
#include "wycenix/domain/ProductionOrder.h"

#include <QObject>
#include <optional>
#include <string>
#include <vector>

namespace wycenix {

class PlatformBridge;
class SettingsStore;

// Every production order of the workspace in memory, each written back whole as `zlecenie.json`
// in its folder under `_production`. Every change publishes a new list (ordersChanged).
class ProductionStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
public:
    ProductionStore(PlatformBridge& bridge, SettingsStore& settings, Sources sources = Sources::system(),
                    QObject* parent = nullptr);

    const std::vector<ProductionOrder>& orders() const { return m_orders; }
    bool loaded() const { return m_loaded; }

    // Reads every order folder, newest first; a missing or damaged `zlecenie.json` is skipped.
    Result<void> load();

    std::optional<ProductionOrder> orderById(const std::string& id) const;
    std::string nextProductionNumber() const;

    // A new order from the quoted components of `offer`, their drawings copied into its folder.
    // The caller links the offer to it.
    Result<ProductionOrder> createFromOffer(const Offer& offer);
    // Gives one line a status (recorded in its history even when unchanged) and writes the order.
    Result<void> setComponentStatus(const std::string& orderId, const std::string& lineId,
                                    const std::string& status);

signals:
    void ordersChanged();
    void loadedChanged();

private:
    std::optional<std::string> workspace() const;
    Result<void> write(const std::string& workspace, const ProductionOrder& order) const;
    void publish(std::vector<ProductionOrder> orders);
    void markLoaded();

    PlatformBridge& m_bridge;
    SettingsStore& m_settings;
    Sources m_sources;
    std::vector<ProductionOrder> m_orders;
    bool m_loaded = false;
};

} // namespace wycenix
