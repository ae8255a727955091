/*
 * Remembers the chosen workspace in a pointer file inside the user data folder, and reads and
 * writes named JSON collections in a workspace. On both sides an absent file is a success holding
 * nullopt, while one that cannot be read or is not UTF-8 is an Error. Collections are reached
 * through a ConfinedFolder under a name that confinedName accepted; the pointer file is opened by
 * its plain path.
 */
#include "wycenix/core/Workspace.h"

#include "StoredDocument.h"
#include "wycenix/core/ConfinedPath.h"
#include "wycenix/core/FileContent.h"
#include "wycenix/core/Utf8.h"

#include <unistd.h>

namespace wycenix {
namespace {

constexpr const char* kPointerFile = "workspace.txt";

Result<std::filesystem::path> locatePointer(const std::optional<std::filesystem::path>& userDataDir)
{
    if (!userDataDir)
        return Error{"Nie można ustalić folderu danych użytkownika"};
    // This runs for lookups too, so getWorkspacePath can create the folder, and can fail because
    // of it.
    if (auto created = createFolders(*userDataDir); !created)
        return Error{created.error()};
    return *userDataDir / kPointerFile;
}

Result<std::optional<std::string>> readTextOrNull(const std::filesystem::path& file)
{
    // Tested first so that absence becomes nullopt rather than a read error.
    if (!entryExists(file))
        return std::optional<std::string>();
    auto bytes = readFileBytes(file);
    if (!bytes)
        return Error{bytes.error()};
    if (!isValidUtf8(bytes.value()))
        return Error{std::string(kNotUtf8Text)};
    return std::optional<std::string>(std::move(bytes).value());
}

Result<std::string> collectionFile(const std::string& name)
{
    // The extension is added before the check, so confinedName judges the whole file name.
    return confinedName(name + ".json");
}

} // namespace

Result<std::optional<std::string>> getWorkspacePath(const std::optional<std::filesystem::path>& userDataDir)
{
    auto pointer = locatePointer(userDataDir);
    if (!pointer)
        return Error{pointer.error()};
    auto text = readTextOrNull(pointer.value());
    // Passes on both the Error and the nullopt of an absent file.
    if (!text || !text.value())
        return text;
    // A pointer file holding "/srv/w" and a line break yields "/srv/w"; one with only white space
    // counts as no workspace chosen.
    std::string path = trimUnicodeWhitespace(*text.value());
    if (path.empty())
        return std::optional<std::string>();
    return std::optional<std::string>(std::move(path));
}

Result<void> setWorkspacePath(const std::optional<std::filesystem::path>& userDataDir,
                              const std::optional<std::string>& path)
{
    auto pointer = locatePointer(userDataDir);
    if (!pointer)
        return Error{pointer.error()};
    // Without a path the pointer file is removed, which getWorkspacePath then reads as nullopt.
    if (!path) {
        ::unlink(pointer.value().c_str());
        return {};
    }
    return writeFileBytes(pointer.value(), *path);
}

Result<void> initWorkspace(const std::string& path)
{
    return createFolders(path);
}

Result<std::optional<std::string>> readCollection(const std::string& workspace, const std::string& name)
{
    auto file = collectionFile(name);
    if (!file)
        return Error{file.error()};
    auto folder = ConfinedFolder::openIfPresent(workspace, {});
    if (!folder)
        return Error{folder.error()};
    // A workspace folder that is not there reads like a collection never written.
    if (!folder.value())
        return std::optional<std::string>();
    auto document = readStoredDocument(*folder.value(), file.value());
    if (!document)
        return Error{document.error()};
    // Past this point the document is present, and the code counts on `defect` being set whenever
    // `bytes` is not.
    if (!document.value().present)
        return std::optional<std::string>();
    // The text is handed on as stored; only what cannot be read within the limits fails.
    if (!document.value().bytes)
        return Error{*document.value().defect};
    if (!isValidUtf8(*document.value().bytes))
        return Error{std::string(kNotUtf8Text)};
    return document.value().bytes;
}

Result<void> writeCollection(const std::string& workspace, const std::string& name,
                             const std::string& contents)
{
    // The name is settled first, so a refused one fails before the workspace is opened.
    auto file = collectionFile(name);
    if (!file)
        return Error{file.error()};
    auto folder = ConfinedFolder::openWorkspace(workspace);
    if (!folder)
        return Error{folder.error()};
    return saveWorkspaceDocument(folder.value(), file.value(), contents);
}

} // namespace wycenix
