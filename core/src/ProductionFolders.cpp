#include "wycenix/core/ProductionFolders.h"

#include "FolderListing.h"
#include "wycenix/core/ConfinedPath.h"
#include "wycenix/core/DamagedDocument.h"
#include "wycenix/core/FileContent.h"

namespace wycenix {
namespace {

Result<std::filesystem::path> orderFolder(const std::string& workspace, const std::string& folder)
{
    return confinedPath(std::filesystem::path(workspace) / kProductionRoot, folder);
}

} // namespace

void to_json(Json& out, const ProductionFolderEntry& entry)
{
    out = Json::object();
    out["folder"] = entry.folder;
    out["json"] = entry.json ? Json(*entry.json) : Json(nullptr);
}

Result<std::vector<ProductionFolderEntry>> listProductionOrders(const std::string& workspace)
{
    const std::filesystem::path root = std::filesystem::path(workspace) / kProductionRoot;
    if (!entryExists(root))
        return std::vector<ProductionFolderEntry>();
    auto folders = listEntries(root, [](const std::filesystem::directory_entry& entry,
                                        std::error_code& error) { return entry.is_directory(error); });
    if (!folders)
        return Error{folders.error()};
    std::vector<ProductionFolderEntry> orders;
    for (const auto& folder : folders.value())
        orders.push_back({entryName(folder), documentTextOrNull(folder.path() / kProductionDocument)});
    return orders;
}

Result<void> saveProductionOrder(const std::string& workspace, const std::string& folder,
                                 const std::string& contents)
{
    auto path = orderFolder(workspace, folder);
    if (!path)
        return Error{path.error()};
    return saveWorkspaceDocument(path.value(), kProductionDocument, contents);
}

Result<void> copyDrawingsToProduction(const std::string& workspace, const std::string& offerFolder,
                                      const std::string& productionFolder,
                                      const std::vector<std::string>& names)
{
    auto source = confinedPath(workspace, offerFolder);
    if (!source)
        return Error{source.error()};
    auto destination = orderFolder(workspace, productionFolder);
    if (!destination)
        return Error{destination.error()};
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> copies;
    for (const std::string& name : names) {
        auto from = confinedName(source.value(), name);
        if (!from)
            return Error{from.error()};
        copies.emplace_back(from.value(), destination.value() / name);
    }
    if (auto created = createFolders(destination.value()); !created)
        return created;
    for (const auto& [from, to] : copies) {
        if (!entryExists(from))
            continue;
        if (auto copied = copyFileReplacing(from, to); !copied)
            return copied;
    }
    return {};
}

} // namespace wycenix
