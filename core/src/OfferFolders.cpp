#include "wycenix/core/OfferFolders.h"

#include "DrawingFiles.h"
#include "StoredDocument.h"
#include "wycenix/core/ConfinedPath.h"
#include "wycenix/core/Drawings.h"
#include "wycenix/core/Limits.h"
#include "wycenix/core/ProductionFolders.h"
#include "wycenix/core/Utf8.h"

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
    for (const FolderEntry& entry : entries.value()) {
        if (entry.kind != EntryKind::Folder || entry.name == kProductionRoot)
            continue;
        auto folder = root.value()->folder(entry.name, Missing::Fail);
        if (!folder) // replaced by a link or removed since it was listed
            continue;
        OfferFolderEntry offer{toValidUtf8(entry.name), std::nullopt, drawingFileList(folder.value()), {}};
        if (auto document = readStoredDocument(folder.value(), kOfferDocument)) {
            offer.json = document.value().takeTextForReaders();
            offer.damaged = document.value().defect;
            offer.document = std::move(document.value().object);
        }
        visit(std::move(offer));
    }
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
