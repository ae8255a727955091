#pragma once

#include "stores/BackgroundLoad.h"
#include "wycenix/core/Result.h"
#include "wycenix/domain/Identifiers.h"
#include "wycenix/domain/Offer.h"
#include "wycenix/domain/ProductionLines.h"
#include "wycenix/domain/ProductionOrder.h"

#include <QObject>
#include <functional>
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
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool readFailed READ readFailed NOTIFY loadingChanged)
public:
    ProductionStore(PlatformBridge& bridge, SettingsStore& settings, Sources sources = Sources::system(),
                    QObject* parent = nullptr);

    const std::vector<ProductionOrder>& orders() const { return m_orders; }
    bool loaded() const { return m_loaded; }
    // A read started by `loadInBackground` has not been answered yet.
    bool loading() const { return m_reading.running(); }
    // The last read failed: no orders could be read (see BackgroundLoad::failed).
    bool readFailed() const { return m_reading.failed(); }

    // Reads every order folder, newest first; a missing or damaged `zlecenie.json` is skipped.
    // A read still running in the background is dropped.
    Result<void> load();
    // The same read on a worker thread, published on this thread when read; `done` is told how
    // it went. Orders of another workspace are cleared at once; creating an order or changing a
    // line waits for the read first.
    void loadInBackground(std::function<void(Result<void>)> done = {});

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
    void loadingChanged();

private:
    // What one read of the workspace found.
    struct ReadOrders {
        std::string workspace;
        std::vector<ProductionOrder> orders;
        std::optional<std::string> error;
    };
    static ReadOrders read(const PlatformBridge& bridge, const std::string& workspace);
    Result<void> take(ReadOrders read);
    void forgetWorkspace();
    // How `load` and `loadInBackground` read, publish and clear this store's list.
    BackgroundLoad<ReadOrders>::Store asLoaded();

    std::optional<std::string> workspace() const;
    Result<void> write(const std::string& workspace, const ProductionOrder& order) const;
    void publish(std::vector<ProductionOrder> orders);
    void markLoaded();

    PlatformBridge& m_bridge;
    SettingsStore& m_settings;
    Sources m_sources;
    std::vector<ProductionOrder> m_orders;
    std::optional<std::string> m_listedWorkspace; // the workspace the list was read from
    bool m_loaded = false;
    BackgroundLoad<ReadOrders> m_reading{*this, [this] { emit loadingChanged(); }};
};

} // namespace wycenix
