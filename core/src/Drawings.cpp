#include "wycenix/core/Drawings.h"

#include "FolderListing.h"
#include "StoredFile.h"
#include "wycenix/core/Base64.h"
#include "wycenix/core/ConfinedPath.h"
#include "wycenix/core/FileContent.h"
#include "wycenix/core/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace wycenix {
namespace {

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string asciiLowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

// The last piece of a full path the user picked ("C:\rysunki\wałek.pdf" gives "wałek.pdf"); none
// for an empty path, a drive or share root, or a path ending in "..".
std::optional<std::string> fileNameOf(std::string_view sourcePath)
{
    // "\\server\share" names a share: those two pieces belong to the root, not to the file.
    const bool isSharePath = sourcePath.size() >= 2 && sourcePath.find_first_of("/\\") == 0 &&
                             sourcePath.find_first_of("/\\", 1) == 1;
    int rootPiecesLeft = isSharePath ? 2 : 0;
    std::string_view last;
    std::size_t start = 0;
    while (start <= sourcePath.size()) {
        std::size_t end = sourcePath.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = sourcePath.size();
        const std::string_view piece = sourcePath.substr(start, end - start);
        if (!piece.empty() && piece != ".") {
            if (rootPiecesLeft > 0)
                --rootPiecesLeft;
            else
                last = piece;
        }
        start = end + 1;
    }
    if (last.empty() || last == ".." || last.find(':') != std::string_view::npos)
        return std::nullopt;
    return std::string(last);
}

Result<void> copyContent(const FileDescriptor& source, const FileDescriptor& target)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(source.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Error{systemErrorText(errno)};
        }
        if (got == 0)
            return {};
        if (auto written = target.writeAll(std::string_view(buffer, static_cast<std::size_t>(got))); !written)
            return written;
    }
}

// The folder inside the workspace, created with every missing parent.
Result<std::filesystem::path> createdFolder(const std::string& workspace, const std::string& folder)
{
    auto path = confinedPath(workspace, folder);
    if (!path)
        return path;
    if (auto created = createFolders(path.value()); !created)
        return Error{created.error()};
    return path;
}

Result<std::filesystem::path> fileInFolder(const std::string& workspace, const std::string& folder,
                                           const std::string& name)
{
    auto folderPath = confinedPath(workspace, folder);
    if (!folderPath)
        return folderPath;
    return confinedName(folderPath.value(), name);
}

} // namespace

bool isDrawingFileName(std::string_view name)
{
    const std::string lower = asciiLowerCase(name);
    return endsWith(lower, ".pdf") || endsWith(lower, ".step") || endsWith(lower, ".stp");
}

std::vector<std::string> drawingFileList(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::error_code typeError;
        if (!entries->is_regular_file(typeError) || typeError)
            continue;
        std::string name = entryName(*entries);
        if (isDrawingFileName(name))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

Result<std::vector<std::string>> listDrawings(const std::string& workspace, const std::string& folder)
{
    auto path = confinedPath(workspace, folder);
    if (!path)
        return Error{path.error()};
    return drawingFileList(path.value());
}

Result<std::string> importDrawing(const std::string& workspace, const std::string& folder,
                                  const std::string& sourcePath, std::int64_t nowMs)
{
    auto target = createdFolder(workspace, folder);
    if (!target)
        return Error{target.error()};
    const auto name = fileNameOf(sourcePath);
    if (!name || !confinedName(target.value(), *name))
        return Error{std::string(kInvalidFilePath)};
    auto source = FileDescriptor::open(sourcePath, O_RDONLY);
    if (!source)
        return Error{source.error()};
    return storeNewFile(target.value(), *name, nowMs,
                        [&](const FileDescriptor& file) { return copyContent(source.value(), file); });
}

Result<std::string> writeDrawing(const std::string& workspace, const std::string& folder,
                                 const std::string& name, const std::string& base64Data, std::int64_t nowMs)
{
    if (auto file = fileInFolder(workspace, folder, name); !file)
        return Error{file.error()};
    auto target = createdFolder(workspace, folder);
    if (!target)
        return Error{target.error()};
    auto bytes = decodeBase64(base64Data);
    if (!bytes)
        return Error{bytes.error()};
    return storeNewFile(target.value(), name, nowMs,
                        [&](const FileDescriptor& file) { return file.writeAll(bytes.value()); });
}

Result<std::optional<std::string>> readDrawing(const std::string& workspace, const std::string& folder,
                                               const std::string& name)
{
    auto file = fileInFolder(workspace, folder, name);
    if (!file)
        return Error{file.error()};
    if (!entryExists(file.value()))
        return std::optional<std::string>();
    auto bytes = readFileBytes(file.value());
    if (!bytes)
        return Error{bytes.error()};
    return std::optional<std::string>(encodeBase64(bytes.value()));
}

Result<void> deleteDrawing(const std::string& workspace, const std::string& folder, const std::string& name)
{
    auto file = fileInFolder(workspace, folder, name);
    if (!file)
        return Error{file.error()};
    return removeIfPresent(file.value(), Removal::EntryOnly);
}

Result<void> savePdfFile(const std::string& workspace, const std::string& folder, const std::string& filename,
                         const std::string& base64Data)
{
    auto file = fileInFolder(workspace, folder, filename);
    if (!file)
        return Error{file.error()};
    if (auto created = createFolders(file.value().parent_path()); !created)
        return created;
    auto bytes = decodeBase64(base64Data);
    if (!bytes)
        return Error{bytes.error()};
    return writeFileBytes(file.value(), bytes.value());
}

} // namespace wycenix
