#include "wycenix/core/OfferFolders.h"

#include "DrawingFiles.h"
#include "StoredDocument.h"
#include "wycenix/core/ConfinedPath.h"
#include "wycenix/core/Drawings.h"
#include "wycenix/core/Limits.h"
#include "wycenix/core/ProductionFolders.h"
#include "wycenix/core/Utf8.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace wycenix {
namespace {

using Missing = ConfinedFolder::Missing;

// Why the offer folder must stay: it holds a damaged document, or a kept copy of one, which would
// go with it unseen. Nothing when it may be deleted.
std::optional<std::string> reasonToKeep(const ConfinedFolder& folder)
{
    const auto document = readStoredDocument(folder, kOfferDocument);
    if (!document || document.value().defect)
        return std::string("Folder oferty zawiera uszkodzony dokument oferta.json, więc nie został "
                           "usunięty. Sprawdź dokument i usuń folder ręcznie.");
    if (const auto copies = keptCopiesOf(folder, kOfferDocument); !copies.empty())
        return "Folder oferty zawiera kopię uszkodzonego dokumentu (" + copies.front() +
               "), więc nie został usunięty. Sprawdź kopię i usuń folder ręcznie.";
    return std::nullopt;
}

// Entries read ahead of the one being visited: reading and parsing the next documents on threads
// of their own overlaps the visitor's work on the current one, while at most this many parsed
// documents are held at once.
constexpr std::size_t kReadAhead = 16;

// Parsing dominates a workspace's load and each folder parses alone, so every core but the
// visitor's share in it; a few threads are enough to keep a network share's reads in flight.
std::size_t readerCount()
{
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
}

// The listing's entries, read by several threads in any order and taken in listing order on
// another. A reader claims the next index only while it is within the read-ahead window.
class OrderedEntries {
public:
    explicit OrderedEntries(std::size_t count) : m_count(count) {}

    // The next index to read, or nothing once every index is claimed or the taking ended.
    std::optional<std::size_t> claim()
    {
        std::unique_lock lock(m_mutex);
        m_room.wait(lock, [this] { return m_claimed < m_taken + kReadAhead || m_abandoned; });
        if (m_abandoned || m_claimed == m_count)
            return std::nullopt;
        return m_claimed++;
    }
    // What index `index` gave: an entry, or nothing for an entry that is no offer folder.
    void put(std::size_t index, std::optional<OfferFolderEntry> entry)
    {
        const std::lock_guard lock(m_mutex);
        m_ready.emplace(index, std::move(entry));
        if (index == m_taken)
            m_filled.notify_one();
    }
    // No more entries are taken: the readers stop waiting for room.
    void abandon()
    {
        const std::lock_guard lock(m_mutex);
        m_abandoned = true;
        m_room.notify_all();
    }
    // The next entry in listing order, or nothing once every entry was taken.
    std::optional<OfferFolderEntry> take()
    {
        std::unique_lock lock(m_mutex);
        while (m_taken < m_count) {
            m_filled.wait(lock, [this] { return m_ready.contains(m_taken); });
            auto ready = m_ready.extract(m_taken++);
            m_room.notify_all();
            if (ready.mapped())
                return std::move(ready.mapped());
        }
        return std::nullopt;
    }

private:
    const std::size_t m_count;
    std::mutex m_mutex;
    std::condition_variable m_room;
    std::condition_variable m_filled;
    std::map<std::size_t, std::optional<OfferFolderEntry>> m_ready;
    std::size_t m_claimed = 0;
    std::size_t m_taken = 0;
    bool m_abandoned = false;
};

// Abandons the entries when the visiting ends, however it ends, before the readers are joined.
struct AbandonOnExit {
    OrderedEntries& entries;
    ~AbandonOnExit() { entries.abandon(); }
};

// A file changed this recently may change again within the same tick of its time stamp (a share
// may count whole seconds), unseen by the stamp.
constexpr std::chrono::seconds kSettleTime{2};

std::string timeText(const timespec& time)
{
    return std::to_string(time.tv_sec) + '.' + std::to_string(time.tv_nsec);
}

bool changedLately(const timespec& time)
{
    const auto at = std::chrono::system_clock::time_point(std::chrono::seconds(time.tv_sec));
    return at + kSettleTime > std::chrono::system_clock::now(); // a time ahead of the clock too
}

// See OfferFolderEntry::stamp.
std::string stampOf(const ConfinedFolder& folder)
{
    struct stat own {};
    struct stat document {};
    if (::fstat(folder.descriptor(), &own) != 0 ||
        ::fstatat(folder.descriptor(), kOfferDocument, &document, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(document.st_mode) || changedLately(own.st_mtim) || changedLately(document.st_mtim))
        return {};
    return std::to_string(own.st_ino) + ' ' + timeText(own.st_mtim) + ' ' + timeText(own.st_ctim) + ' ' +
           std::to_string(document.st_ino) + ' ' + std::to_string(document.st_size) + ' ' +
           timeText(document.st_mtim) + ' ' + timeText(document.st_ctim);
}

// One offer folder's entry: its drawings and its document, read and parsed (unless `known`).
std::optional<OfferFolderEntry> readOfferFolder(const ConfinedFolder& root, const FolderEntry& entry,
                                                const KnownOfferFolder& known)
{
    if (entry.kind != EntryKind::Folder || entry.name == kProductionRoot)
        return std::nullopt;
    auto folder = root.folder(entry.name, Missing::Fail);
    if (!folder) // replaced by a link or removed since it was listed
        return std::nullopt;
    const std::string name = toValidUtf8(entry.name);
    const bool reachable = name == entry.name && confinedPieces(name);
    std::string stamp = reachable ? stampOf(folder.value()) : std::string();
    if (known && !stamp.empty() && known(name, stamp)) {
        OfferFolderEntry unread{name, std::nullopt, {}, {}};
        unread.stamp = std::move(stamp);
        unread.unchanged = true;
        return unread;
    }
    OfferFolderEntry offer{name, std::nullopt, drawingFileList(folder.value()), {}};
    offer.reachable = reachable;
    offer.stamp = std::move(stamp);
    if (auto document = readStoredDocument(folder.value(), kOfferDocument)) {
        offer.json = document.value().takeTextForReaders();
        offer.damaged = document.value().defect;
        offer.document = std::move(document.value().object);
    }
    return offer;
}

} // namespace

void to_json(Json& out, const OfferFolderEntry& entry)
{
    out = Json::object();
    out["folder"] = entry.folder;
    out["json"] = entry.json ? Json(*entry.json) : Json(nullptr);
    out["pdfs"] = entry.pdfs;
    if (entry.damaged)
        out["damaged"] = *entry.damaged;
}

Result<void> visitOffers(const std::string& workspace, const std::function<void(OfferFolderEntry)>& visit,
                         const KnownOfferFolder& known)
{
    auto root = ConfinedFolder::openIfPresent(workspace, {});
    if (!root)
        return Error{root.error()};
    if (!root.value())
        return {};
    auto entries = root.value()->list();
    if (!entries)
        return Error{entries.error()};
    const std::vector<FolderEntry>& listed = entries.value();
    OrderedEntries ordered(listed.size());
    std::vector<std::jthread> readers;
    for (std::size_t i = 0; i < readerCount(); ++i)
        readers.emplace_back([&] {
            while (const auto index = ordered.claim())
                ordered.put(*index, readOfferFolder(*root.value(), listed[*index], known));
        });
    const AbandonOnExit abandonOnExit{ordered};
    while (auto offer = ordered.take())
        visit(std::move(*offer));
    return {};
}

Result<std::vector<OfferFolderEntry>> listOffers(const std::string& workspace)
{
    std::vector<OfferFolderEntry> offers;
    if (auto visited = visitOffers(workspace,
                                   [&](OfferFolderEntry offer) {
                                       offer.document.reset();
                                       offers.push_back(std::move(offer));
                                   });
        !visited)
        return Error{visited.error()};
    return offers;
}

Result<std::optional<OfferFolderEntry>> readOffer(const std::string& workspace, const std::string& folder)
{
    if (auto pieces = confinedPieces(folder); !pieces || pieces.value().size() != 1)
        return Error{pieces ? std::string(kInvalidFilePath) : pieces.error()};
    auto root = ConfinedFolder::openIfPresent(workspace, {});
    if (!root)
        return Error{root.error()};
    if (!root.value())
        return std::optional<OfferFolderEntry>();
    return readOfferFolder(*root.value(), FolderEntry{folder, root.value()->kindOf(folder)}, {});
}

Result<void> createOfferFolder(const std::string& workspace, const std::string& folder)
{
    auto opened = ConfinedFolder::open(workspace, folder, Missing::Create);
    if (!opened)
        return Error{opened.error()};
    return {};
}

Result<void> saveOffer(const std::string& workspace, const std::string& folder, const std::string& contents)
{
    auto opened = ConfinedFolder::open(workspace, folder, Missing::Create);
    if (!opened)
        return Error{opened.error()};
    return saveWorkspaceDocument(opened.value(), kOfferDocument, contents);
}

Result<void> deleteOfferFolder(const std::string& workspace, const std::string& folder)
{
    auto pieces = confinedPieces(folder);
    if (!pieces)
        return Error{pieces.error()};
    const std::string name = pieces.value().back();
    pieces.value().pop_back();
    auto parent = ConfinedFolder::openIfPresent(workspace, pieces.value());
    if (!parent)
        return Error{parent.error()};
    if (!parent.value())
        return {};
    // A link or anything else in the folder's place is removed itself, never what it points to.
    if (parent.value()->kindOf(name) == EntryKind::Folder) {
        auto opened = parent.value()->folder(name, Missing::Fail);
        if (!opened)
            return Error{opened.error()};
        if (auto reason = reasonToKeep(opened.value()))
            return Error{*reason};
    }
    return parent.value()->remove(name);
}

Result<void> copyOfferDrawings(const std::string& workspace, const std::string& srcFolder,
                               const std::string& dstFolder)
{
    auto sourcePieces = confinedPieces(srcFolder);
    if (!sourcePieces)
        return Error{sourcePieces.error()};
    auto destination = ConfinedFolder::open(workspace, dstFolder, Missing::Create);
    if (!destination)
        return Error{destination.error()};
    auto source = ConfinedFolder::openIfPresent(workspace, sourcePieces.value());
    if (!source)
        return Error{source.error()};
    if (!source.value())
        return {};
    auto entries = source.value()->list();
    if (!entries)
        return Error{entries.error()};
    for (const FolderEntry& entry : entries.value()) {
        if (entry.kind != EntryKind::File || !isDrawingFileName(toValidUtf8(entry.name)))
            continue;
        if (auto copied = copyDrawing(*source.value(), entry.name, destination.value()); !copied)
            return copied;
    }
    return {};
}

} // namespace wycenix
