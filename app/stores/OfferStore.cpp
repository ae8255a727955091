/*
 * Keeps the workspace's offers as a list of summaries and fetches a whole offer from its folder
 * when asked. A load runs `read`, possibly on a worker, and `take` puts its result into the
 * members on the store's thread; edits go through `publish`, which changes the list and signals,
 * and then write to disk. m_held has the whole offers that must not, or need not, be read again:
 * unsettled ones and those changed here. Operations that change offers first settle a running
 * read, as its late answer would replace the list they changed.
 */
#include "stores/OfferStore.h"

#include "platform/PlatformBridge.h"
#include "stores/NumberedFolder.h"
#include "stores/SettingsStore.h"
#include "wycenix/core/OfferFolderCache.h"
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
// Names how summaries are made: summaries of another maker are made again (see OfferFolderCache).
const char* const kSummaryMaker = "offer-summary-1";

// A summary kept from an earlier read, with the stamp of the folder it was made from.
struct KeptSummary {
    // Compared for equality only; a different stamp means the folder is read again.
    std::string stamp;
    OfferSummary summary;
};

// Only the numbers this list knows; one taken by another workstation shows up when its folder is
// claimed.
std::vector<std::string> numbersOf(const std::vector<OfferSummary>& offers)
{
    std::vector<std::string> numbers;
    for (const OfferSummary& offer : offers)
        numbers.push_back(offer.number);
    return numbers;
}

// The offer of one folder entry, and whether reading its folder again gives the same record: it
// can be reached again and nothing was made up for it (no new identifier, no "now"), so the list
// may keep its summary alone.
struct ParsedOffer {
    Offer offer;
    bool settled;
};

// Parses with sources that note their use: if the clock or the random source was asked even once,
// the record holds something made up and another read would give a different one.
ParsedOffer parseEntry(OfferFolderEntry entry, const OfferContext& context)
{
    bool madeUp = false;
    OfferContext watched = context;
    // The wrappers refer to the local flag, so `watched` must not be kept beyond this call.
    watched.sources.nowMs = [&madeUp, now = context.sources.nowMs] {
        madeUp = true;
        return now();
    };
    watched.sources.random = [&madeUp, random = context.sources.random] {
        madeUp = true;
        return random();
    };
    Offer offer = parseOfferDocument(entry.folder, std::move(entry.document), entry.pdfs, watched);
    // Only the document was moved out of `entry`, so its flags can still be read here.
    return {std::move(offer), !madeUp && !entry.damaged && entry.reachable};
}

} // namespace

// Both references must outlive the store. Nothing is read until a load is asked for.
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

// An empty path counts as no workspace, so callers need only test for a value.
std::optional<std::string> OfferStore::workspace() const
{
    const auto& path = m_settings.settings().workspacePath;
    return path && !path->empty() ? path : std::nullopt;
}

// A copy of the settings as they are now; later changes do not reach a context already handed out.
OfferContext OfferStore::context() const
{
    const AppSettings& settings = m_settings.settings();
    return OfferContext{m_sources, settings.defaultCurrency, settings.defaultMarginPct, activeUserName()};
}

std::string OfferStore::activeUserName() const
{
    return m_settings.activeUserName();
}

// Touches no member of the store, as it may run on a worker: all it finds goes into the returned
// ReadOffers. Without a cache directory every folder is read.
OfferStore::ReadOffers OfferStore::read(const PlatformBridge& bridge, const std::string& ws,
                                        const OfferContext& ctx)
{
    ReadOffers read{ws, {}, {}, {}, {}};
    bridge.removeAbandonedTemporaries(ws);
    // A settled offer's summary is kept under its folder's stamp; folders whose stamp has not
    // changed since are not read again.
    const std::optional<std::filesystem::path>& cacheFolder = bridge.cacheDirectory();
    // Filled by the cache's callback and looked up by `known`, both by reference, so it has to
    // outlive the visit below.
    std::map<std::string, KeptSummary> kept;
    std::optional<OfferFolderCache> cache;
    if (cacheFolder)
        cache = OfferFolderCache::load(
            *cacheFolder, ws, kSummaryMaker,
            [&kept](const std::string& folder, const std::string& stamp, const Json& record) {
                auto summary = OfferSummary::fromJson(record);
                // A record that cannot be parsed or names another folder is refused; with nothing
                // kept for it, that folder is read anew.
                if (!summary || summary->folder != folder)
                    return false;
                kept.insert_or_assign(folder, KeptSummary{stamp, std::move(*summary)});
                return true;
            });
    const auto known = [&kept](const std::string& folder, const std::string& stamp) {
        const auto found = kept.find(folder);
        // With stamp "a" kept, a folder now stamped "b" is not known and gets read, as does a
        // folder with nothing kept.
        return found != kept.end() && found->second.stamp == stamp;
    };
    // Each document goes as soon as it is summarised: the list holds the summaries only.
    const Result<void> visited = bridge.forEachOffer(
        ws,
        [&](OfferFolderEntry entry) {
            // Relies on `known` having accepted the folder: only then is `cache` set and does
            // kept.at find the summary. The summary is moved out, so a folder may come up once
            // only.
            if (entry.unchanged) {
                cache->keep(entry.folder);
                read.summaries.push_back(std::move(kept.at(entry.folder).summary));
                return;
            }
            // Taken before `entry` is moved into parseEntry.
            const std::optional<std::string> damaged = entry.damaged;
            const std::string stamp = entry.stamp;
            ParsedOffer parsed = parseEntry(std::move(entry), ctx);
            read.summaries.push_back(summarizeOffer(parsed.offer));
            if (damaged)
                read.damagedDocuments[parsed.offer.id] =
                    (std::filesystem::path(ws) / parsed.offer.folder / kOfferDocument).string();
            // An unsettled offer is kept whole and never cached, since reading it again could give
            // it another identifier. The first one keeps its place if two folders share an id. A
            // settled one is cached only under a non-empty stamp.
            if (!parsed.settled)
                read.held.emplace(parsed.offer.id, std::move(parsed.offer));
            else if (cache && !stamp.empty())
                cache->put(read.summaries.back().folder, stamp, read.summaries.back().toJson());
        },
        cache ? KnownOfferFolder(known) : KnownOfferFolder());
    // A visit that broke off leaves no partial list, which could pass for the whole workspace, and
    // the cache is not saved from it.
    if (!visited) {
        read.summaries.clear();
        read.held.clear();
        read.damagedDocuments.clear();
        read.error = visited.error();
        return read;
    }
    // Newest first; equal times keep the order of the visit, so 5, 9, 5 becomes 9, 5, 5 with the
    // fives as they were.
    std::stable_sort(read.summaries.begin(), read.summaries.end(),
                     [](const OfferSummary& a, const OfferSummary& b) { return a.createdAt > b.createdAt; });
    if (cache)
        (void)cache->save(); // a cache not written only costs the next start its time
    return read;
}

Result<void> OfferStore::take(ReadOffers read)
{
    // The members are set before `publish`, because its signal may bring listeners straight back
    // with questions about these offers.
    m_damagedDocuments = std::move(read.damagedDocuments);
    m_listedWorkspace = read.workspace;
    m_held = std::move(read.held);
    // A failed read empties the list but does not mark it loaded.
    if (read.error) {
        publish({});
        return Error{*read.error};
    }
    publish(std::move(read.summaries));
    markLoaded();
    return {};
}

// m_loaded stays as it is; only the list and what belongs to it go.
void OfferStore::forgetWorkspace()
{
    m_damagedDocuments.clear();
    m_listedWorkspace.reset();
    m_held.clear();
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

// Without an id it names every damaged document, with one only that offer's; an empty text means
// there is nothing to tell.
QString OfferStore::damagedDocumentNotice(const std::optional<std::string>& offerId) const
{
    QStringList paths;
    for (const auto& [id, path] : m_damagedDocuments) {
        if (!offerId || id == *offerId)
            paths.push_back(QString::fromStdString(path));
    }
    if (paths.isEmpty())
        return {};
    // By path, so the text does not depend on the order of the map.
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

// Points into m_summaries, so it is valid only until the next `publish`; copy what is needed
// later.
const OfferSummary* OfferStore::summaryById(const std::string& id) const
{
    const auto listed = std::find_if(m_summaries.begin(), m_summaries.end(),
                                     [&id](const OfferSummary& o) { return o.id == id; });
    return listed != m_summaries.end() ? &*listed : nullptr;
}

// Looks in m_held first, then reads the folder. Nothing without an error means there is no listed
// workspace; a vanished folder is an error.
Result<std::optional<Offer>> OfferStore::wholeOffer(const OfferSummary& listed) const
{
    // The folder is compared too, since two folders can hold documents with the same id.
    if (const auto held = m_held.find(listed.id);
        held != m_held.end() && held->second.folder == listed.folder)
        return std::optional(held->second);
    if (!m_listedWorkspace)
        return std::optional<Offer>();
    // Uses the workspace the list came from, which can differ from the chosen one until the next
    // load.
    auto entry = m_bridge.readOffer(*m_listedWorkspace, listed.folder);
    if (!entry)
        return Error{entry.error()};
    if (!entry.value())
        return Error{"Folder oferty " + listed.folder + " zniknął z folderu roboczego."};
    ParsedOffer parsed = parseEntry(std::move(*entry.value()), context());
    // The folder may have been changed since it was listed; another offer's content must not be
    // returned under this id.
    if (parsed.offer.id != listed.id)
        return Error{"W folderze " + listed.folder + " jest teraz inna oferta; odśwież listę ofert."};
    // Held from now on, so the next call gives the same made-up values.
    if (!parsed.settled)
        m_held.insert_or_assign(listed.id, parsed.offer);
    return std::optional(std::move(parsed.offer));
}

Result<std::optional<Offer>> OfferStore::wholeOfferById(const std::string& id) const
{
    const OfferSummary* listed = summaryById(id);
    return listed != nullptr ? wholeOffer(*listed) : std::optional<Offer>();
}

// A failed read looks like an unknown id here; wholeOfferById tells them apart.
std::optional<Offer> OfferStore::offerById(const std::string& id) const
{
    auto whole = wholeOfferById(id);
    return whole ? std::move(whole).value() : std::nullopt;
}

std::optional<Client> OfferStore::clientById(const std::string& id) const
{
    const auto& list = clients();
    const auto it = std::find_if(list.begin(), list.end(), [&id](const Client& c) { return c.id == id; });
    return it != list.end() ? std::optional<Client>(*it) : std::nullopt;
}

// A forecast from the loaded list that reserves nothing; the number given by claimNumber can be
// higher.
std::string OfferStore::nextOfferNumber() const
{
    return nextNumber(kOfferNumberPrefix, numbersOf(m_summaries), localYear(m_sources.nowMs()));
}

// The folder is named by the number itself. On success it already exists on disk, before any
// document is in it.
Result<std::string> OfferStore::claimNumber(const std::string& ws) const
{
    return claimNumberedFolder(m_bridge, ws, kOfferNumberPrefix, numbersOf(m_summaries),
                               localYear(m_sources.nowMs()),
                               [](const std::string& number) { return number; });
}

Result<void> OfferStore::write(const std::string& ws, const Offer& offer) const
{
    return m_bridge.saveOfferFile(ws, offer.folder, toDocumentText(offer.toJson()));
}

Result<Offer> OfferStore::createOffer(const NewOfferInput& input)
{
    // The running read is applied first: numbering needs the full list, and a later answer would
    // drop the new offer from it.
    m_reading.settle();
    const auto ws = workspace();
    if (!ws)
        return Error{kNoWorkspace};
    auto number = claimNumber(*ws);
    if (!number)
        return Error{number.error()};
    // An unknown client is no error; the offer then starts with empty payment conditions.
    const auto client = input.clientId ? clientById(*input.clientId) : std::nullopt;
    const Offer offer =
        newOffer(input, number.value(), client ? client->defaultPaymentConditions : std::string(), context());
    std::vector<OfferSummary> summaries = m_summaries;
    summaries.insert(summaries.begin(), summarizeOffer(offer));
    // Published before the write, so when that fails the caller gets the error while the offer
    // stays in the list and in m_held.
    publish(std::move(summaries), &offer);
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
    // The status the list knows the offer by, even while its folder cannot be read.
    const OfferSummary* listed = summaryById(offer.id);
    // Has to come before `publish`, which replaces the list `listed` points into. An offer not in
    // the list has no earlier status to pass.
    Offer stored = savedOffer(offer, listed ? std::optional(listed->status) : std::nullopt, context());
    publish(upsertById(m_summaries, summarizeOffer(stored)), &stored);
    if (auto written = write(*ws, stored); !written)
        return Error{written.error()};
    // Only after a successful write, since until then the damaged document is still the one on
    // disk.
    documentWritten(stored.id);
    return stored;
}

Result<void> OfferStore::deleteOffer(const std::string& id)
{
    m_reading.settle();
    const OfferSummary* listed = summaryById(id);
    // An unknown id is a success: there is nothing to delete.
    if (listed == nullptr)
        return {};
    // Copied because `publish` below ends the life of `listed`.
    const std::string folder = listed->folder;
    std::vector<OfferSummary> summaries = m_summaries;
    std::erase_if(summaries, [&id](const OfferSummary& o) { return o.id == id; });
    m_held.erase(id);
    publish(std::move(summaries));
    const auto ws = workspace();
    if (!ws)
        return Error{kNoWorkspace};
    return m_bridge.deleteOfferFolder(*ws, folder);
}

Result<std::optional<Offer>> OfferStore::duplicateOffer(const std::string& id,
                                                        const DuplicateOptions& options)
{
    m_reading.settle();
    // The source is read before a number is claimed, so an unknown or unreadable offer leaves no
    // empty folder behind.
    auto whole = wholeOfferById(id);
    if (!whole)
        return Error{whole.error()};
    const std::optional<Offer>& source = whole.value();
    if (!source)
        return std::optional<Offer>();
    const auto ws = workspace();
    if (!ws)
        return Error{kNoWorkspace};
    auto number = claimNumber(*ws);
    if (!number)
        return Error{number.error()};
    const Offer copy = duplicatedOffer(*source, options, number.value(), context());
    std::vector<OfferSummary> summaries = m_summaries;
    summaries.insert(summaries.begin(), summarizeOffer(copy));
    publish(std::move(summaries), &copy);
    // The document is written last, after the drawings are in place; a failure on the way returns
    // the error with the copy already listed.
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
    auto whole = wholeOfferById(id);
    if (!whole)
        return Error{whole.error()};
    const std::optional<Offer>& offer = whole.value();
    if (!offer)
        return std::optional<Offer>();
    const auto ws = workspace();
    if (!ws)
        return Error{kNoWorkspace};
    auto drawings = m_bridge.listDrawings(*ws, offer->folder);
    // Leaves before anything is changed: a failed listing must not be taken for a folder without
    // drawings.
    if (!drawings)
        return Error{drawings.error()};
    const Offer updated = withReconciledComponents(*offer, drawings.value(), context());
    publish(upsertById(m_summaries, summarizeOffer(updated)), &updated);
    if (auto written = write(*ws, updated); !written)
        return Error{written.error()};
    documentWritten(updated.id);
    return std::optional<Offer>(updated);
}

// Clients live in the settings, not here. The lambda holds `client` by reference, so it has to run
// within the `update` call.
void OfferStore::saveClient(const Client& client)
{
    m_settings.update(
        [&client](AppSettings& settings) { settings.clients = upsertById(settings.clients, client); });
}

// Offers made for the client are not touched.
void OfferStore::deleteClient(const std::string& id)
{
    m_settings.update([&id](AppSettings& settings) {
        std::erase_if(settings.clients, [&id](const Client& c) { return c.id == id; });
    });
}

// Replaces the whole list, so callers pass an edited copy. Without `changed`, m_held stays as it
// is.
void OfferStore::publish(std::vector<OfferSummary> summaries, const Offer* changed)
{
    m_summaries = std::move(summaries);
    // Before the signal, so a listener asking for the offer gets this version and not the older
    // one on disk.
    if (changed != nullptr)
        m_held.insert_or_assign(changed->id, *changed);
    emit offersChanged();
}

void OfferStore::documentWritten(const std::string& offerId)
{
    // Signals only when a notice really went, as the damaged notice then changes though the list
    // does not.
    if (m_damagedDocuments.erase(offerId) > 0)
        emit offersChanged();
}

// Goes from false to true once; later loads do not signal again.
void OfferStore::markLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    emit loadedChanged();
}

} // namespace wycenix
