#include "stores/OfferStore.h"

#include "platform/PlatformBridge.h"
#include "stores/NumberedFolder.h"
#include "stores/SettingsStore.h"
#include "wycenix/core/OfferFolders.h"
#include "wycenix/domain/FileNames.h"
#include "wycenix/domain/Numbering.h"
#include "wycenix/domain/OfferParsing.h"
#include "wycenix/domain/OfferStatusRules.h"
#include "wycenix/domain/Reconcile.h"
#include "wycenix/domain/UpsertById.h"

#include <QStringList>
#include <algorithm>
#include <filesystem>

namespace wycenix {
namespace {

const char* const kNoWorkspace = "Nie wybrano folderu roboczego";

std::vector<std::string> numbersOf(const std::vector<Offer>& offers)
{
    std::vector<std::string> numbers;
    for (const Offer& offer : offers)
        numbers.push_back(offer.number);
    return numbers;
}

} // namespace

OfferStore::OfferStore(PlatformBridge& bridge, SettingsStore& settings, Sources sources, QObject* parent)
    : QObject(parent), m_bridge(bridge), m_settings(settings), m_sources(std::move(sources))
{}

bool OfferStore::hasWorkspace() const
{
    return workspace().has_value();
}

const std::vector<Client>& OfferStore::clients() const
{
    return m_settings.clients();
}

std::optional<std::string> OfferStore::workspace() const
{
    const auto& path = m_settings.settings().workspacePath;
    return path && !path->empty() ? path : std::nullopt;
}

OfferContext OfferStore::context() const
{
    const AppSettings& settings = m_settings.settings();
    return OfferContext{m_sources, settings.defaultCurrency, settings.defaultMarginPct, activeUserName()};
}

std::string OfferStore::activeUserName() const
{
    return m_settings.activeUserName();
}

OfferStore::ReadOffers OfferStore::read(const PlatformBridge& bridge, const std::string& ws,
                                        const OfferContext& ctx)
{
    ReadOffers read{ws, {}, {}, {}};
    bridge.removeAbandonedTemporaries(ws);
    // Each document's text goes as soon as it is parsed: the list holds the records only.
    const Result<void> visited = bridge.forEachOffer(ws, [&](OfferFolderEntry entry) {
        read.offers.push_back(parseOfferDocument(entry.folder, std::move(entry.document), entry.pdfs, ctx));
        if (entry.damaged)
            read.damagedDocuments[read.offers.back().id] =
                (std::filesystem::path(ws) / entry.folder / kOfferDocument).string();
    });
    if (!visited) {
        read.offers.clear();
        read.damagedDocuments.clear();
        read.error = visited.error();
        return read;
    }
    std::stable_sort(read.offers.begin(), read.offers.end(),
                     [](const Offer& a, const Offer& b) { return a.createdAt > b.createdAt; });
    return read;
}

Result<void> OfferStore::take(ReadOffers read)
{
    m_damagedDocuments = std::move(read.damagedDocuments);
    m_listedWorkspace = read.workspace;
    if (read.error) {
        publish({});
        return Error{*read.error};
    }
    publish(std::move(read.offers));
    markLoaded();
    return {};
}

void OfferStore::forgetWorkspace()
{
    m_damagedDocuments.clear();
    m_listedWorkspace.reset();
    publish({});
}

BackgroundLoad<OfferStore::ReadOffers>::Store OfferStore::asLoaded()
{
    return {[this] { return workspace(); },
            m_listedWorkspace,
            [bridge = &m_bridge, ctx = context()](const std::string& ws) { return read(*bridge, ws, ctx); },
            [this](ReadOffers found) { return take(std::move(found)); },
            [this] { forgetWorkspace(); },
            [this] { markLoaded(); }};
}

Result<void> OfferStore::load()
{
    return BackgroundLoad<ReadOffers>::loadNow(m_reading, asLoaded());
}

void OfferStore::loadInBackground(std::function<void(Result<void>)> done)
{
    m_reading.loadInBackground(asLoaded(), std::move(done));
}

QString OfferStore::damagedDocumentNotice(const std::optional<std::string>& offerId) const
{
    QStringList paths;
    for (const auto& [id, path] : m_damagedDocuments) {
        if (!offerId || id == *offerId)
            paths.push_back(QString::fromStdString(path));
    }
    if (paths.isEmpty())
        return {};
    paths.sort();
    if (paths.size() == 1)
        return QStringLiteral("Dokument oferty jest uszkodzony: %1. Wyświetlono pustą wersję roboczą; przed "
                              "pierwszym zapisem uszkodzony plik zostanie zachowany obok jako kopia "
                              "oferta.json.damaged-<czas UTC>.")
            .arg(paths.front());
    return QStringLiteral("Dokumenty ofert są uszkodzone: %1. Wyświetlono puste wersje robocze; przed "
                          "pierwszym zapisem każdy uszkodzony plik zostanie zachowany obok jako kopia "
                          "oferta.json.damaged-<czas UTC>.")
        .arg(paths.join(QStringLiteral(", ")));
}

std::optional<Offer> OfferStore::offerById(const std::string& id) const
{
    const auto it =
        std::find_if(m_offers.begin(), m_offers.end(), [&id](const Offer& o) { return o.id == id; });
    return it != m_offers.end() ? std::optional<Offer>(*it) : std::nullopt;
}

std::optional<Client> OfferStore::clientById(const std::string& id) const
{
    const auto& list = clients();
    const auto it = std::find_if(list.begin(), list.end(), [&id](const Client& c) { return c.id == id; });
    return it != list.end() ? std::optional<Client>(*it) : std::nullopt;
}

std::string OfferStore::nextOfferNumber() const
{
    return nextNumber(kOfferNumberPrefix, numbersOf(m_offers), localYear(m_sources.nowMs()));
}

Result<std::string> OfferStore::claimNumber(const std::string& ws) const
{
    return claimNumberedFolder(m_bridge, ws, kOfferNumberPrefix, numbersOf(m_offers),
                               localYear(m_sources.nowMs()),
                               [](const std::string& number) { return number; });
}

Result<void> OfferStore::write(const std::string& ws, const Offer& offer) const
{
    return m_bridge.saveOfferFile(ws, offer.folder, toDocumentText(offer.toJson()));
}

Result<Offer> OfferStore::createOffer(const NewOfferInput& input)
{
    m_reading.settle();
    const auto ws = workspace();
    if (!ws)
        return Error{kNoWorkspace};
    auto number = claimNumber(*ws);
    if (!number)
        return Error{number.error()};
    const auto client = input.clientId ? clientById(*input.clientId) : std::nullopt;
    const Offer offer =
        newOffer(input, number.value(), client ? client->defaultPaymentConditions : std::string(), context());
    std::vector<Offer> offers = m_offers;
    offers.insert(offers.begin(), offer);
    publish(std::move(offers));
    if (auto written = write(*ws, offer); !written)
        return Error{written.error()};
    return offer;
}

Result<Offer> OfferStore::saveOffer(const Offer& offer)
{
    m_reading.settle();
    const auto ws = workspace();
    if (!ws)
        return Error{kNoWorkspace};
    const auto held = offerById(offer.id);
    Offer stored = savedOffer(offer, held ? &*held : nullptr, context());
    publish(upsertById(m_offers, stored));
    if (auto written = write(*ws, stored); !written)
        return Error{written.error()};
    documentWritten(stored.id);
    return stored;
}

Result<void> OfferStore::deleteOffer(const std::string& id)
{
    m_reading.settle();
    const auto offer = offerById(id);
    if (!offer)
        return {};
    std::vector<Offer> offers = m_offers;
    std::erase_if(offers, [&id](const Offer& o) { return o.id == id; });
    publish(std::move(offers));
    const auto ws = workspace();
    if (!ws)
        return Error{kNoWorkspace};
    return m_bridge.deleteOfferFolder(*ws, offer->folder);
}

Result<std::optional<Offer>> OfferStore::duplicateOffer(const std::string& id,
                                                        const DuplicateOptions& options)
{
    m_reading.settle();
    const auto source = offerById(id);
    if (!source)
        return std::optional<Offer>();
    const auto ws = workspace();
    if (!ws)
        return Error{kNoWorkspace};
    auto number = claimNumber(*ws);
    if (!number)
        return Error{number.error()};
    const Offer copy = duplicatedOffer(*source, options, number.value(), context());
    std::vector<Offer> offers = m_offers;
    offers.insert(offers.begin(), copy);
    publish(std::move(offers));
    if (auto copied = m_bridge.copyOfferDrawings(*ws, source->folder, copy.folder); !copied)
        return Error{copied.error()};
    // The source's printed offer comes along with its drawings; in the copy it would turn into a
    // component, and it prices the source, not the copy.
    if (auto removed = m_bridge.deleteDrawing(*ws, copy.folder, offerDocumentFileName(source->number));
        !removed)
        return Error{removed.error()};
    if (auto written = write(*ws, copy); !written)
        return Error{written.error()};
    return std::optional<Offer>(copy);
}

Result<std::optional<Offer>> OfferStore::refreshOfferComponents(const std::string& id)
{
    m_reading.settle();
    const auto offer = offerById(id);
    if (!offer)
        return std::optional<Offer>();
    const auto ws = workspace();
    if (!ws)
        return Error{kNoWorkspace};
    auto drawings = m_bridge.listDrawings(*ws, offer->folder);
    if (!drawings)
        return Error{drawings.error()};
    const Offer updated = withReconciledComponents(*offer, drawings.value(), context());
    publish(upsertById(m_offers, updated));
    if (auto written = write(*ws, updated); !written)
        return Error{written.error()};
    documentWritten(updated.id);
    return std::optional<Offer>(updated);
}

void OfferStore::saveClient(const Client& client)
{
    m_settings.update(
        [&client](AppSettings& settings) { settings.clients = upsertById(settings.clients, client); });
}

void OfferStore::deleteClient(const std::string& id)
{
    m_settings.update([&id](AppSettings& settings) {
        std::erase_if(settings.clients, [&id](const Client& c) { return c.id == id; });
    });
}

void OfferStore::publish(std::vector<Offer> offers)
{
    m_offers = std::move(offers);
    emit offersChanged();
}

void OfferStore::documentWritten(const std::string& offerId)
{
    if (m_damagedDocuments.erase(offerId) > 0)
        emit offersChanged();
}

void OfferStore::markLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    emit loadedChanged();
}

} // namespace wycenix
