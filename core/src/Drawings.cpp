/*
 * Lists, imports, stores, reads, deletes and copies drawing files in the folders of a workspace.
 * Where a caller gives both a folder and a file name, the two are checked first, then a
 * ConfinedFolder is opened and the file work goes through it. importDrawing instead opens its
 * folder first and derives the name from the picked path. Writing creates a missing folder, while
 * listing, reading and deleting take a missing folder to mean there is nothing to do. Failures
 * travel up as Result errors, and content is handed to the storing calls through a callback or as
 * decoded bytes.
 */
#include "wycenix/core/Drawings.h"

#include "DrawingFiles.h"
#include "StoredFile.h"
#include "wycenix/core/Base64.h"
#include "wycenix/core/ConfinedPath.h"
#include "wycenix/core/Limits.h"
#include "wycenix/core/SystemError.h"
#include "wycenix/core/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wycenix {
namespace {

using Missing = ConfinedFolder::Missing;

// The length test must come first: for "a.st" and ".step" the subtraction 4 - 5 would wrap around
// and substr would throw.
bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Only A to Z change, whatever the locale, so the bytes of a multi-byte UTF-8 letter such as "Ł"
// stay as they are.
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
    // For "\\serwer\rysunki\a.pdf" the pieces "serwer" and "rysunki" use up the two, and "a.pdf"
    // becomes the name; "\\serwer\rysunki" alone leaves no name.
    int rootPiecesLeft = isSharePath ? 2 : 0;
    std::string_view last;
    std::size_t start = 0;
    // The last piece has no separator after it, so its end is the text's size and the next start
    // lies one past that, which ends the loop. For "a/b" the start goes 0, 2, 4.
    while (start <= sourcePath.size()) {
        std::size_t end = sourcePath.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = sourcePath.size();
        const std::string_view piece = sourcePath.substr(start, end - start);
        // Doubled and trailing separators give empty pieces; skipping them and "." makes
        // "rysunki/./" yield "rysunki".
        if (!piece.empty() && piece != ".") {
            if (rootPiecesLeft > 0)
                --rootPiecesLeft;
            else
                last = piece;
        }
        start = end + 1;
    }
    // The colon test catches a bare "C:", and also turns down a last piece such as "a:b.pdf".
    if (last.empty() || last == ".." || last.find(':') != std::string_view::npos)
        return std::nullopt;
    return std::string(last);
}

// Copies from the current position of `source` to its end in pieces of at most 64 KB, so memory
// use does not grow with the file. An interrupted read is repeated; another read or write failure
// ends the copy with what was already written left in `target`.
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

// The file the user picked: links are followed (the choice is the user's own), but only a regular
// file within the drawing limit is copied.
Result<FileDescriptor> openPickedFile(const std::string& sourcePath, const std::string& name)
{
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang here, before the
    // regular file check below could refuse it.
    auto source = FileDescriptor::open(sourcePath, O_RDONLY | O_NONBLOCK);
    if (!source)
        return source;
    struct stat status {};
    // Asks the open descriptor, not the path, so the file that is checked is the one that will be
    // copied even if the path is changed meanwhile.
    if (::fstat(source.value().get(), &status) != 0)
        return Error{systemErrorText(errno)};
    if (!S_ISREG(status.st_mode))
        return Error{"Plik " + name + " nie jest zwykłym plikiem"};
    // A file of exactly the limit passes. The cast only matches the unsigned limit, as a regular
    // file's size is not negative.
    if (static_cast<std::uint64_t>(status.st_size) > limits::kDrawingBytes)
        return Error{limits::fileTooLargeText(name, limits::kDrawingBytes)};
    return source;
}

// The folder and the file name, each checked before anything is touched.
Result<std::vector<std::string>> folderPieces(const std::string& folder, const std::string& name)
{
    if (auto checked = confinedName(name); !checked)
        return Error{checked.error()};
    return confinedPieces(folder);
}

// The folder that holds `name`, both checked first; nothing when the folder is not there.
Result<std::optional<ConfinedFolder>> existingFolderOf(const std::string& workspace,
                                                       const std::string& folder, const std::string& name)
{
    auto pieces = folderPieces(folder, name);
    if (!pieces)
        return Error{pieces.error()};
    return ConfinedFolder::openIfPresent(workspace, pieces.value());
}

// The folder that is to hold `name`, both checked first and the folder created when missing.
Result<ConfinedFolder> folderToWriteIn(const std::string& workspace, const std::string& folder,
                                       const std::string& name)
{
    auto pieces = folderPieces(folder, name);
    if (!pieces)
        return Error{pieces.error()};
    return ConfinedFolder::open(workspace, pieces.value(), Missing::Create);
}

} // namespace

// Judges by the ending alone, in either letter case: "Wałek.PDF" counts, "walek.pdf.bak" does not.
bool isDrawingFileName(std::string_view name)
{
    const std::string lower = asciiLowerCase(name);
    return endsWith(lower, ".pdf") || endsWith(lower, ".step") || endsWith(lower, ".stp");
}

std::vector<std::string> drawingFileList(const ConfinedFolder& folder)
{
    std::vector<std::string> names;
    if (auto entries = folder.list()) {
        for (const FolderEntry& entry : entries.value()) {
            // The text form is what gets tested, sorted and returned, so the list can be passed on
            // as UTF-8 whatever bytes the disk holds.
            std::string name = toValidUtf8(entry.name);
            if (entry.kind == EntryKind::File && isDrawingFileName(name))
                names.push_back(std::move(name));
        }
    }
    // std::string compares bytes as unsigned values, so "B.pdf" comes before "a.pdf" and names
    // starting with "Ł" come after both.
    std::sort(names.begin(), names.end());
    return names;
}

Result<void> copyDrawing(const ConfinedFolder& source, const std::string& name, const ConfinedFolder& target)
{
    // Opening the source first means that a missing or oversized drawing fails before `target` is
    // touched.
    auto from = source.openFile(name, limits::kDrawingBytes);
    if (!from)
        return Error{from.error()};
    return target.replaceFile(name,
                              [&](const FileDescriptor& file) { return copyContent(from.value(), file); });
}

Result<std::vector<std::string>> listDrawings(const std::string& workspace, const std::string& folder)
{
    auto pieces = confinedPieces(folder);
    if (!pieces)
        return Error{pieces.error()};
    auto opened = ConfinedFolder::openIfPresent(workspace, pieces.value());
    // Only an invalid path is reported. Another failure to open the folder gives the same empty
    // list as a folder that is not there.
    if (!opened && opened.error() == kInvalidFilePath)
        return Error{opened.error()};
    if (!opened || !opened.value())
        return std::vector<std::string>();
    return drawingFileList(*opened.value());
}

Result<std::string> importDrawing(const std::string& workspace, const std::string& folder,
                                  const std::string& sourcePath, std::int64_t nowMs)
{
    // Only the workspace's failures get its lead: the picked file is the user's own.
    auto target = ConfinedFolder::open(workspace, folder, Missing::Create);
    if (!target)
        return Error{workspaceWriteFailureText(target.error())};
    const auto name = fileNameOf(sourcePath);
    // Whatever is wrong with the name, the caller gets the one invalid path text, not the detail
    // from confinedName.
    if (!name || !confinedName(*name))
        return Error{std::string(kInvalidFilePath)};
    auto source = openPickedFile(sourcePath, *name);
    if (!source)
        return Error{source.error()};
    // The callback borrows `source`, which stays open in this scope until storing has finished.
    auto stored = storeNewFile(target.value(), *name, nowMs,
                               [&](const FileDescriptor& file) { return copyContent(source.value(), file); });
    if (!stored)
        return Error{workspaceWriteFailureText(stored.error())};
    return stored;
}

// Errors are returned without the workspace lead that importDrawing adds itself; the command
// registered for this function wraps it for that purpose.
Result<std::string> writeDrawing(const std::string& workspace, const std::string& folder,
                                 const std::string& name, const std::string& base64Data, std::int64_t nowMs)
{
    auto target = folderToWriteIn(workspace, folder, name);
    if (!target)
        return Error{target.error()};
    auto bytes = decodeBase64(base64Data);
    if (!bytes)
        return Error{bytes.error()};
    return storeNewFile(target.value(), name, nowMs,
                        [&](const FileDescriptor& file) { return file.writeAll(bytes.value()); });
}

// Keeps "not there" apart from "failed": a missing folder or file gives a successful empty
// optional, while a bad name or a failed read gives an error.
Result<std::optional<std::string>> readDrawing(const std::string& workspace, const std::string& folder,
                                               const std::string& name)
{
    auto opened = existingFolderOf(workspace, folder, name);
    if (!opened)
        return Error{opened.error()};
    // The folder has to be tested first, because kindOf can only be asked of a folder that was
    // opened.
    if (!opened.value() || opened.value()->kindOf(name) == EntryKind::Missing)
        return std::optional<std::string>();
    auto bytes = opened.value()->readFile(name, limits::kDrawingBytes);
    if (!bytes)
        return Error{bytes.error()};
    return std::optional<std::string>(encodeBase64(bytes.value()));
}

Result<void> deleteDrawing(const std::string& workspace, const std::string& folder, const std::string& name)
{
    auto opened = existingFolderOf(workspace, folder, name);
    if (!opened)
        return Error{opened.error()};
    // A missing folder counts as success, since the drawing is already gone.
    if (!opened.value())
        return {};
    return opened.value()->removeEntry(name);
}

// Saving again under the same name replaces the earlier file, where writeDrawing goes through
// storeNewFile with a time instead.
Result<void> savePdfFile(const std::string& workspace, const std::string& folder, const std::string& filename,
                         const std::string& base64Data)
{
    auto target = folderToWriteIn(workspace, folder, filename);
    if (!target)
        return Error{target.error()};
    // Decoding comes before replaceFile, so malformed base64 leaves an existing file of that name
    // as it was.
    auto bytes = decodeBase64(base64Data);
    if (!bytes)
        return Error{bytes.error()};
    return target.value().replaceFile(filename, bytes.value());
}

} // namespace wycenix
