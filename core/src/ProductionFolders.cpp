/*
 * Lists, saves and fills the production order folders of a workspace. Folder names from callers
 * are first split into checked pieces, and the disk is then reached only through ConfinedFolder
 * handles opened from the workspace. Listing tolerates absent or vanished folders, while saving
 * and copying create the order folder when it is missing.
 */
#include "wycenix/core/ProductionFolders.h"

#include "DrawingFiles.h"
#include "StoredDocument.h"
#include "wycenix/core/ConfinedPath.h"
#include "wycenix/core/Utf8.h"

namespace wycenix {
namespace {

using Missing = ConfinedFolder::Missing;

// The order folder's pieces below the workspace: "_production" and `folder`'s pieces.
Result<std::vector<std::string>> orderPieces(const std::string& folder)
{
    // A folder "a" becomes the pieces kProductionRoot, "a"; a refused name is returned as its
    // error, with nothing inserted.
    auto pieces = confinedPieces(folder);
    if (pieces)
        pieces.value().insert(pieces.value().begin(), kProductionRoot);
    return pieces;
}

} // namespace

void to_json(Json& out, const ProductionFolderEntry& entry)
{
    out = Json::object();
    out["folder"] = entry.folder;
    // The json member is written even without a document, as null, whereas damaged appears only
    // when there is a defect to tell.
    out["json"] = entry.json ? Json(*entry.json) : Json(nullptr);
    if (entry.damaged)
        out["damaged"] = *entry.damaged;
}

Result<std::vector<ProductionFolderEntry>> listProductionOrders(const std::string& workspace)
{
    auto root = ConfinedFolder::openIfPresent(workspace, {kProductionRoot});
    if (!root)
        return Error{root.error()};
    std::vector<ProductionFolderEntry> orders;
    // A workspace without the production root has no orders yet, which is an empty list and not a
    // failure.
    if (!root.value())
        return orders;
    auto entries = root.value()->list();
    if (!entries)
        return Error{entries.error()};
    for (const FolderEntry& entry : entries.value()) {
        if (entry.kind != EntryKind::Folder)
            continue;
        auto folder = root.value()->folder(entry.name, Missing::Fail);
        if (!folder) // replaced by a link or removed since it was listed
            continue;
        // The raw entry name opened the folder above; only the copy for the answer is made valid
        // UTF-8, since JSON text must be.
        ProductionFolderEntry order{toValidUtf8(entry.name), std::nullopt, {}};
        // A document that cannot be read does not hide its order: the folder is still listed, with
        // neither text nor defect.
        if (auto document = readStoredDocument(folder.value(), kProductionDocument)) {
            order.json = document.value().takeTextForReaders();
            order.damaged = document.value().defect;
        }
        orders.push_back(std::move(order));
    }
    return orders;
}

Result<void> saveProductionOrder(const std::string& workspace, const std::string& folder,
                                 const std::string& contents)
{
    auto pieces = orderPieces(folder);
    if (!pieces)
        return Error{pieces.error()};
    auto opened = ConfinedFolder::open(workspace, pieces.value(), Missing::Create);
    if (!opened)
        return Error{opened.error()};
    return saveWorkspaceDocument(opened.value(), kProductionDocument, contents);
}

Result<void> copyDrawingsToProduction(const std::string& workspace, const std::string& offerFolder,
                                      const std::string& productionFolder,
                                      const std::vector<std::string>& names)
{
    auto sourcePieces = confinedPieces(offerFolder);
    if (!sourcePieces)
        return Error{sourcePieces.error()};
    auto destinationPieces = orderPieces(productionFolder);
    if (!destinationPieces)
        return Error{destinationPieces.error()};
    // The names are checked before the first folder is opened, so a bad one fails the call with
    // nothing created or copied.
    for (const std::string& name : names) {
        if (auto checked = confinedName(name); !checked)
            return Error{checked.error()};
    }
    // Opened ahead of the source, so the order folder exists afterwards even when the offer folder
    // does not and nothing is copied.
    auto destination = ConfinedFolder::open(workspace, destinationPieces.value(), Missing::Create);
    if (!destination)
        return Error{destination.error()};
    auto source = ConfinedFolder::openIfPresent(workspace, sourcePieces.value());
    if (!source)
        return Error{source.error()};
    if (!source.value())
        return {};
    for (const std::string& name : names) {
        // A drawing that is not there is skipped, but a failed copy ends the loop and leaves the
        // earlier copies in place.
        if (source.value()->kindOf(name) == EntryKind::Missing)
            continue;
        if (auto copied = copyDrawing(*source.value(), name, destination.value()); !copied)
            return copied;
    }
    return {};
}

} // namespace wycenix
