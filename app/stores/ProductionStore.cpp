/*
 * Keeps the production orders of the current workspace in memory and writes a changed order back
 * through the platform bridge. Both ways of loading use the functions bundled by `asLoaded`:
 * `read` gathers the orders without touching the store, then `take` records their workspace and
 * publishes them. Creating an order or changing a line first settles a running read, then
 * publishes a changed copy of the list and writes just the one order. The list in memory is
 * therefore ahead of the disk until that write returns.
 */
#include "stores/ProductionStore.h"

#include "platform/PlatformBridge.h"
#include "stores/NumberedFolder.h"
#include "stores/SettingsStore.h"
#include "wycenix/domain/FileNames.h"
#include "wycenix/domain/JsonFields.h"
#include "wycenix/domain/Numbering.h"

#include <algorithm>

namespace wycenix {
namespace {

const char* const kNoWorkspace = "Nie wybrano folderu roboczego";

// Covers only the orders in memory; a folder whose document `read` skipped contributes no number
// here.
std::vector<std::string> numbersOf(const std::vector<ProductionOrder>& orders)
{
    std::vector<std::string> numbers;
    for (const ProductionOrder& order : orders)
        numbers.push_back(order.number);
    return numbers;
}

} // namespace

ProductionStore::ProductionStore(PlatformBridge& bridge, SettingsStore& settings, Sources sources,
                                 QObject* parent)
    : QObject(parent), m_bridge(bridge), m_settings(settings), m_sources(std::move(sources))
{}

// An empty path counts as no workspace, so callers have one case to test.
std::optional<std::string> ProductionStore::workspace() const
{
    const auto& path = m_settings.settings().workspacePath;
    return path && !path->empty() ? path : std::nullopt;
}

// Static and fed by its arguments, because it may run on the worker thread while the store is in
// use on its own.
ProductionStore::ReadOrders ProductionStore::read(const PlatformBridge& bridge, const std::string& ws)
{
    ReadOrders read{ws, {}, {}};
    auto entries = bridge.listProductionOrders(ws);
    if (!entries) {
        read.error = entries.error();
        return read;
    }
    for (const Json& entry : entries.value()) {
        const Json& text = memberOrNull(entry, "json");
        if (!text.is_string())
            continue;
        // A document that does not parse is left out on its own and does not fail the whole read.
        if (auto order = parseProductionOrder(text.get_ref<const std::string&>()))
            read.orders.push_back(std::move(*order));
    }
    // Descending by `createdAt`; orders with equal times keep the sequence in which the bridge
    // listed them.
    std::stable_sort(
        read.orders.begin(), read.orders.end(),
        [](const ProductionOrder& a, const ProductionOrder& b) { return a.createdAt > b.createdAt; });
    return read;
}

Result<void> ProductionStore::take(ReadOrders read)
{
    // Recorded for a failed read too, so the empty list published below is also tied to its
    // workspace.
    m_listedWorkspace = read.workspace;
    if (read.error) {
        publish({});
        return Error{*read.error};
    }
    publish(std::move(read.orders));
    // Comes after `publish`, so a slot on loadedChanged already finds the orders in place.
    markLoaded();
    return {};
}

void ProductionStore::forgetWorkspace()
{
    m_listedWorkspace.reset();
    publish({});
}

BackgroundLoad<ProductionStore::ReadOrders>::Store ProductionStore::asLoaded()
{
    // The reading function captures the bridge pointer instead of `this`, which keeps store
    // members off the worker thread; the functions that change the store capture `this`.
    return {[this] { return workspace(); },
            m_listedWorkspace,
            [bridge = &m_bridge](const std::string& ws) { return read(*bridge, ws); },
            [this](ReadOrders found) { return take(std::move(found)); },
            [this] { forgetWorkspace(); },
            [this] { markLoaded(); }};
}

Result<void> ProductionStore::load()
{
    return BackgroundLoad<ReadOrders>::loadNow(m_reading, asLoaded());
}

void ProductionStore::loadInBackground(std::function<void(Result<void>)> done)
{
    m_reading.loadInBackground(asLoaded(), std::move(done));
}

// Returns a copy, which stays valid when a later `publish` replaces the list.
std::optional<ProductionOrder> ProductionStore::orderById(const std::string& id) const
{
    const auto it = std::find_if(m_orders.begin(), m_orders.end(),
                                 [&id](const ProductionOrder& o) { return o.id == id; });
    return it != m_orders.end() ? std::optional<ProductionOrder>(*it) : std::nullopt;
}

// Only a preview: nothing is reserved, and `createFromOffer` claims its number itself.
std::string ProductionStore::nextProductionNumber() const
{
    return nextNumber(kProductionNumberPrefix, numbersOf(m_orders), localYear(m_sources.nowMs()));
}

Result<ProductionOrder> ProductionStore::createFromOffer(const Offer& offer)
{
    // The numbers below must come from the finished list, and a read answered later would replace
    // the list without the new order.
    m_reading.settle();
    const auto ws = workspace();
    if (!ws)
        return Error{kNoWorkspace};
    // The number comes first because the drawings are copied into the folder it names. A failure
    // here or in the copying returns before anything is published.
    auto number = claimNumberedFolder(m_bridge, *ws, kProductionNumberPrefix, numbersOf(m_orders),
                                      localYear(m_sources.nowMs()),
                                      [](const std::string& n) { return productionFolderPath(n); });
    if (!number)
        return Error{number.error()};
    const std::vector<std::string> drawings = productionDrawingNames(offer);
    if (!drawings.empty()) {
        if (auto copied = m_bridge.copyDrawingsToProduction(*ws, offer.folder, number.value(), drawings);
            !copied)
            return Error{copied.error()};
    }
    const AppSettings& settings = m_settings.settings();
    const ProductionOrder order = productionOrderFromOffer(offer, number.value(), settings.externalServices,
                                                           m_sources, m_settings.activeUserName());
    std::vector<ProductionOrder> orders = m_orders;
    // Inserting at the front keeps the list newest first without sorting again.
    orders.insert(orders.begin(), order);
    publish(std::move(orders));
    if (auto written = write(*ws, order); !written)
        return Error{written.error()};
    return order;
}

Result<void> ProductionStore::setComponentStatus(const std::string& orderId, const std::string& lineId,
                                                 const std::string& status)
{
    // Must precede the search: a read that finishes replaces `m_orders`, and an iterator found
    // earlier would dangle.
    m_reading.settle();
    const auto it = std::find_if(m_orders.begin(), m_orders.end(),
                                 [&orderId](const ProductionOrder& o) { return o.id == orderId; });
    // An unknown order id is answered as success, with nothing published or written.
    if (it == m_orders.end())
        return {};
    const ProductionOrder changed =
        withLineStatus(*it, lineId, status, m_sources, m_settings.activeUserName());
    std::vector<ProductionOrder> orders = m_orders;
    // The iterator belongs to `m_orders`, so its distance from the start gives the place in the
    // copy: for the third order that is 2. It has to be used before `publish`, which invalidates
    // it.
    orders[static_cast<size_t>(it - m_orders.begin())] = changed;
    publish(std::move(orders));
    const auto ws = workspace();
    if (!ws)
        return Error{kNoWorkspace};
    return write(*ws, changed);
}

Result<void> ProductionStore::write(const std::string& ws, const ProductionOrder& order) const
{
    return m_bridge.saveProductionOrder(ws, order.folder, toDocumentText(order.toJson()));
}

void ProductionStore::publish(std::vector<ProductionOrder> orders)
{
    m_orders = std::move(orders);
    emit ordersChanged();
}

// The flag goes up once and is not lowered when the workspace is forgotten, so loadedChanged is
// emitted at most once.
void ProductionStore::markLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    emit loadedChanged();
}

} // namespace wycenix
