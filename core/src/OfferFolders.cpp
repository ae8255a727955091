#include "wycenix/core/OfferFolders.h"

#include "FolderListing.h"
#include "wycenix/core/ConfinedPath.h"
#include "wycenix/core/DamagedDocument.h"
#include "wycenix/core/Drawings.h"
#include "wycenix/core/FileContent.h"
#include "wycenix/core/ProductionFolders.h"

namespace wycenix {
namespace {

// Why the offer folder must stay: it holds a damaged document, or a kept copy of one, which would
// go with it unseen. Nothing when it may be deleted.
std::optional<std::string> reasonToKeep(const std::filesystem::path& folder)
{
    const std::filesystem::path document = folder / kOfferDocument;
    if (entryExists(document)) {
        auto bytes = readFileBytes(document);
        if (!bytes || documentDefect(bytes.value()))
            return std::string("Folder oferty zawiera uszkodzony dokument oferta.json, więc nie został "
                               "usunięty. Sprawdź dokument i usuń folder ręcznie.");
    }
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
}

Result<std::vector<OfferFolderEntry>> listOffers(const std::string& workspace)
{
    if (!entryExists(workspace))
        return std::vector<OfferFolderEntry>();
    auto folders =
        listEntries(workspace, [](const std::filesystem::directory_entry& entry, std::error_code& error) {
            return entry.is_directory(error) && entry.path().filename() != kProductionRoot;
        });
    if (!folders)
        return Error{folders.error()};
    std::vector<OfferFolderEntry> offers;
    for (const auto& folder : folders.value())
        offers.push_back({entryName(folder), documentTextOrNull(folder.path() / kOfferDocument),
                          drawingFileList(folder.path())});
    return offers;
}

Result<void> createOfferFolder(const std::string& workspace, const std::string& folder)
{
    auto path = confinedPath(workspace, folder);
    if (!path)
        return Error{path.error()};
    return createFolders(path.value());
}

Result<void> saveOffer(const std::string& workspace, const std::string& folder, const std::string& contents)
{
    auto path = confinedPath(workspace, folder);
    if (!path)
        return Error{path.error()};
    return saveWorkspaceDocument(path.value(), kOfferDocument, contents);
}

Result<void> deleteOfferFolder(const std::string& workspace, const std::string& folder)
{
    auto path = confinedPath(workspace, folder);
    if (!path)
        return Error{path.error()};
    if (auto reason = reasonToKeep(path.value()))
        return Error{*reason};
    return removeIfPresent(path.value(), Removal::WithContents);
}

Result<void> copyOfferDrawings(const std::string& workspace, const std::string& srcFolder,
                               const std::string& dstFolder)
{
    auto source = confinedPath(workspace, srcFolder);
    if (!source)
        return Error{source.error()};
    auto destination = confinedPath(workspace, dstFolder);
    if (!destination)
        return Error{destination.error()};
    if (auto created = createFolders(destination.value()); !created)
        return created;
    if (!entryExists(source.value()))
        return {};
    auto drawings = listEntries(
        source.value(), [](const std::filesystem::directory_entry& entry, std::error_code& error) {
            return entry.is_regular_file(error) && isDrawingFileName(entryName(entry));
        });
    if (!drawings)
        return Error{drawings.error()};
    for (const auto& drawing : drawings.value()) {
        if (auto copied = copyFileReplacing(drawing.path(), destination.value() / drawing.path().filename());
            !copied)
            return copied;
    }
    return {};
}

} // namespace wycenix
