/*
 * Works on files and folders inside a workspace without following links below its root.
 * openWorkspace gives the first descriptor, and each further folder is opened relative to its
 * parent's descriptor, so replacing a parent by a link midway does not redirect the walk. openKind
 * does the opening of existing entries: it refuses links and checks the kind on the opened
 * descriptor. Reading, listing, replacing and removing then use names relative to the folder held.
 */
#include "ConfinedFolder.h"

#include "wycenix/core/AtomicReplace.h"
#include "wycenix/core/ConfinedPath.h"
#include "wycenix/core/FileContent.h"
#include "wycenix/core/Limits.h"
#include "wycenix/core/SystemError.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wycenix {
namespace {

// O_NONBLOCK: opening a pipe must never wait for its writer; fstat tells what was opened.
constexpr int kNoFollow = O_NOFOLLOW | O_NONBLOCK;

Error refused()
{
    return Error{std::string(kInvalidFilePath)};
}

// ELOOP: the entry is a link; ENOTDIR: a folder was expected and something else is there;
// ENXIO: a socket.
bool isRefusal(const std::string& failure)
{
    // A failed Result carries only text, so codes are recognised by comparing texts; this holds as
    // long as FileDescriptor words its failures through systemErrorText.
    for (const int code : {ELOOP, ENOTDIR, ENXIO}) {
        if (failure == systemErrorText(code))
            return true;
    }
    return false;
}

EntryKind kindOfMode(mode_t mode)
{
    if (S_ISDIR(mode))
        return EntryKind::Folder;
    if (S_ISREG(mode))
        return EntryKind::File;
    return EntryKind::Refused;
}

Result<struct stat> statusOf(const FileDescriptor& file)
{
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return Error{systemErrorText(errno)};
    return status;
}

Result<FileDescriptor> openKind(int folder, const std::string& name, int flags, EntryKind expected)
{
    // O_NOFOLLOW guards just the last component, so `name` must be a single entry name, without
    // "/".
    auto opened = FileDescriptor::openAt(folder, name, flags | kNoFollow);
    if (!opened)
        return isRefusal(opened.error()) ? refused() : Error{opened.error()};
    // The kind is taken from the descriptor, not the name, so the entry cannot be swapped between
    // the check and its use.
    auto status = statusOf(opened.value());
    if (!status)
        return Error{status.error()};
    if (kindOfMode(status.value().st_mode) != expected)
        return refused();
    return opened;
}

} // namespace

std::string limits::fileTooLargeText(const std::string& name, std::uint64_t maxBytes)
{
    // Shifting by 20 divides by 1048576 and rounds down: 26214400 bytes read as 25 MB.
    return "Plik " + name + " jest za duży (ponad " + std::to_string(maxBytes >> 20) + " MB)";
}

Result<std::string> readWithin(const FileDescriptor& file, const std::string& name, std::uint64_t maxBytes)
{
    // Catches a file that grew after openFile compared its size. The test relies on readUpTo
    // returning more than maxBytes for a longer file.
    auto bytes = file.readUpTo(maxBytes);
    if (bytes && bytes.value().size() > maxBytes)
        return Error{limits::fileTooLargeText(name, maxBytes)};
    return bytes;
}

Result<ConfinedFolder> ConfinedFolder::openWorkspace(const std::filesystem::path& workspace)
{
    // The workspace itself may be reached through a link.
    auto opened = FileDescriptor::open(workspace, O_RDONLY | O_DIRECTORY);
    // Only a missing workspace gets the lead. The longer text also keeps openIfPresent from taking
    // it for a missing inner folder.
    if (!opened && opened.error() == systemErrorText(ENOENT))
        return Error{std::string(kWorkspaceUnavailableLead) + " " + opened.error()};
    if (!opened)
        return Error{opened.error()};
    return ConfinedFolder(std::move(opened).value(), workspace);
}

Result<ConfinedFolder> ConfinedFolder::open(const std::filesystem::path& workspace, std::string_view relative,
                                            Missing missing)
{
    auto pieces = confinedPieces(relative);
    if (!pieces)
        return Error{pieces.error()};
    return open(workspace, pieces.value(), missing);
}

Result<ConfinedFolder> ConfinedFolder::open(const std::filesystem::path& workspace,
                                            const std::vector<std::string>& pieces, Missing missing)
{
    auto folder = openWorkspace(workspace);
    // Each step replaces the parent by its child. No pieces gives the workspace itself; with
    // Missing::Create, folders already made stay when a later step fails.
    for (const std::string& piece : pieces) {
        if (!folder)
            break;
        folder = folder.value().folder(piece, missing);
    }
    return folder;
}

Result<std::optional<ConfinedFolder>> ConfinedFolder::openIfPresent(const std::filesystem::path& workspace,
                                                                    const std::vector<std::string>& pieces)
{
    auto folder = open(workspace, pieces, Missing::Fail);
    if (folder)
        return std::optional<ConfinedFolder>(std::move(folder).value());
    // Equals the bare ENOENT text, which comes from a missing piece below the workspace; a missing
    // workspace remains an error.
    if (folder.error() == systemErrorText(ENOENT))
        return std::optional<ConfinedFolder>();
    return Error{folder.error()};
}

EntryKind ConfinedFolder::kindOf(const std::string& name) const
{
    struct stat status {};
    // Whatever the reason, a failed look counts as Missing.
    if (::fstatat(m_fd.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return EntryKind::Missing;
    return kindOfMode(status.st_mode);
}

Result<ConfinedFolder> ConfinedFolder::folder(const std::string& name, Missing missing) const
{
    // EEXIST is no failure here: another process may have made the folder first, and openKind
    // below decides whether the entry really is one.
    if (missing == Missing::Create && ::mkdirat(m_fd.get(), name.c_str(), 0777) != 0 && errno != EEXIST)
        return Error{systemErrorText(errno)};
    auto opened = openKind(m_fd.get(), name, O_RDONLY | O_DIRECTORY, EntryKind::Folder);
    if (!opened)
        return Error{opened.error()};
    return ConfinedFolder(std::move(opened).value(), m_path / name);
}

Result<std::vector<FolderEntry>> ConfinedFolder::list() const
{
    // A descriptor of its own: readdir moves its position.
    auto listed = FileDescriptor::openAt(m_fd.get(), ".", O_RDONLY | O_DIRECTORY);
    if (!listed)
        return Error{listed.error()};
    // On success the stream owns the descriptor. Releasing it earlier would leak it if fdopendir
    // failed; not releasing it would close it twice.
    DIR* stream = ::fdopendir(listed.value().get());
    if (stream == nullptr)
        return Error{systemErrorText(errno)};
    listed.value().release(); // closedir closes it
    std::vector<FolderEntry> entries;
    int failure = 0;
    for (;;) {
        // readdir returns null both at the end and on failure; only errno, cleared beforehand,
        // tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(stream);
        if (entry == nullptr) {
            // Saved now because closedir may change errno.
            failure = errno;
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // Stays Refused for links, pipes, sockets and devices. DT_UNKNOWN comes from file systems
        // that do not report types, so kindOf asks for those.
        EntryKind kind = EntryKind::Refused;
        if (entry->d_type == DT_DIR)
            kind = EntryKind::Folder;
        else if (entry->d_type == DT_REG)
            kind = EntryKind::File;
        else if (entry->d_type == DT_UNKNOWN)
            kind = kindOf(name);
        if (kind != EntryKind::Missing) // removed while being listed
            entries.push_back({name, kind});
    }
    ::closedir(stream);
    // A listing that broke off is an error, never a shorter list.
    if (failure != 0)
        return Error{systemErrorText(failure)};
    return entries;
}

Result<FileDescriptor> ConfinedFolder::openFile(const std::string& name, std::uint64_t maxBytes) const
{
    auto opened = openKind(m_fd.get(), name, O_RDONLY, EntryKind::File);
    if (!opened)
        return opened;
    auto status = statusOf(opened.value());
    if (!status)
        return Error{status.error()};
    // A file of exactly maxBytes is accepted.
    if (static_cast<std::uint64_t>(status.value().st_size) > maxBytes)
        return Error{limits::fileTooLargeText(name, maxBytes)};
    return opened;
}

Result<std::string> ConfinedFolder::readFile(const std::string& name, std::uint64_t maxBytes) const
{
    auto opened = openFile(name, maxBytes);
    if (!opened)
        return Error{opened.error()};
    return readWithin(opened.value(), name, maxBytes);
}

Result<FileDescriptor> ConfinedFolder::createFile(const std::string& name) const
{
    // O_EXCL makes an existing entry of that name, even a link, a failure.
    auto created = FileDescriptor::openAt(m_fd.get(), name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
    if (!created)
        return Error{created.error()};
    return created;
}

Result<void> ConfinedFolder::replaceFile(const std::string& name, std::string_view contents) const
{
    return replaceFile(name, [contents](const FileDescriptor& file) { return file.writeAll(contents); });
}

Result<void> ConfinedFolder::replaceFile(const std::string& name,
                                         const std::function<Result<void>(const FileDescriptor&)>& fill) const
{
    // Without this check the rename below would silently replace a link or a pipe.
    if (const EntryKind kind = kindOf(name); kind != EntryKind::Missing && kind != EntryKind::File)
        return refused();
    const std::string temporary = temporaryDocumentName(name);
    auto file = createFile(temporary);
    if (!file)
        return Error{file.error()};
    // Fill, sync, close, rename: the target's name changes hands only after the content is
    // complete, and a failed step skips the rest.
    Result<void> written = fill(file.value());
    if (written)
        written = file.value().sync();
    if (written)
        written = file.value().close();
    // rename replaces an entry itself: a link put in the way meanwhile goes, its target stays.
    if (written && ::renameat(m_fd.get(), temporary.c_str(), m_fd.get(), name.c_str()) != 0)
        written = Error{systemErrorText(errno)};
    if (!written) {
        ::unlinkat(m_fd.get(), temporary.c_str(), 0);
        return written;
    }
    sync();
    return {};
}

Result<void> ConfinedFolder::remove(const std::string& name) const
{
    // A link goes to removeEntry, which unlinks the link and leaves its target alone.
    if (kindOf(name) != EntryKind::Folder)
        return removeEntry(name);
    auto inner = folder(name, Missing::Fail);
    if (!inner)
        return Error{inner.error()};
    auto entries = inner.value().list();
    if (!entries)
        return Error{entries.error()};
    // The folder was listed in full beforehand, so deleting does not disturb the reading. The
    // first failure stops the removal; what was deleted by then stays deleted.
    for (const FolderEntry& entry : entries.value()) {
        if (auto removed = inner.value().remove(entry.name); !removed)
            return removed;
    }
    // Works only on an empty folder, hence after the loop; an entry added meanwhile makes it fail.
    if (::unlinkat(m_fd.get(), name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        return Error{systemErrorText(errno)};
    return {};
}

Result<void> ConfinedFolder::removeEntry(const std::string& name) const
{
    // An entry already gone counts as removed, so a removal can be repeated.
    if (::unlinkat(m_fd.get(), name.c_str(), 0) != 0 && errno != ENOENT)
        return Error{systemErrorText(errno)};
    return {};
}

void ConfinedFolder::sync() const
{
    // Some network file systems refuse fsync on a folder; the rename has happened either way.
    (void)m_fd.sync();
}

} // namespace wycenix
