#include "wycenix/core/OfferFolders.h"

#include "DrawingFiles.h"
#include "StoredDocument.h"
#include "wycenix/core/ConfinedPath.h"
#include "wycenix/core/Drawings.h"
#include "wycenix/core/Limits.h"
#include "wycenix/core/ProductionFolders.h"
#include "wycenix/core/Utf8.h"

#include <condition_variable>
#include <deque>
#include <mutex>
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

// Entries read ahead of the one being visited: reading and parsing the next documents on a
// second thread overlaps the reader's own work on the current one, while at most this many
// parsed documents are held at once.
constexpr std::size_t kReadAhead = 16;

// The entries read on one thread and taken in listing order on another.
class EntryQueue {
public:
    void put(OfferFolderEntry entry)
    {
        std::unique_lock lock(m_mutex);
        m_room.wait(lock, [this] { return m_entries.size() < kReadAhead || m_abandoned; });
        if (m_abandoned)
            return;
        m_entries.push_back(std::move(entry));
        m_filled.notify_one();
    }
    void finish()
    {
        const std::lock_guard lock(m_mutex);
        m_finished = true;
        m_filled.notify_one();
    }
    // No more entries are taken: the reader stops waiting for room.
    void abandon()
    {
        const std::lock_guard lock(m_mutex);
        m_abandoned = true;
        m_room.notify_one();
    }
    // The next entry, or nothing once every entry was taken.
    std::optional<OfferFolderEntry> take()
    {
        std::unique_lock lock(m_mutex);
        m_filled.wait(lock, [this] { return !m_entries.empty() || m_finished; });
        if (m_entries.empty())
            return std::nullopt;
        OfferFolderEntry entry = std::move(m_entries.front());
        m_entries.pop_front();
        m_room.notify_one();
        return entry;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_room;
    std::condition_variable m_filled;
    std::deque<OfferFolderEntry> m_entries;
    bool m_finished = false;
    bool m_abandoned = false;
};

// Abandons the queue when the visiting ends, however it ends, before the reader is joined.
struct AbandonOnExit {
    EntryQueue& queue;
    ~AbandonOnExit() { queue.abandon(); }
};

// One offer folder's entry: its drawings and its document, read and parsed.
std::optional<OfferFolderEntry> readOfferFolder(const ConfinedFolder& root, const FolderEntry& entry)
{
    if (entry.kind != EntryKind::Folder || entry.name == kProductionRoot)
        return std::nullopt;
    auto folder = root.folder(entry.name, Missing::Fail);
    if (!folder) // replaced by a link or removed since it was listed
        return std::nullopt;
    OfferFolderEntry offer{toValidUtf8(entry.name), std::nullopt, drawingFileList(folder.value()), {}};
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

Result<void> visitOffers(const std::string& workspace, const std::function<void(OfferFolderEntry)>& visit)
{
    auto root = ConfinedFolder::openIfPresent(workspace, {});
    if (!root)
        return Error{root.error()};
    if (!root.value())
        return {};
    auto entries = root.value()->list();
    if (!entries)
        return Error{entries.error()};
    EntryQueue queue;
    std::jthread reader([&] {
        for (const FolderEntry& entry : entries.value()) {
            if (auto offer = readOfferFolder(*root.value(), entry))
                queue.put(std::move(*offer));
        }
        queue.finish();
    });
    const AbandonOnExit abandonOnExit{queue};
    while (auto offer = queue.take())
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
