#pragma once

#include "FileDescriptor.h"
#include "wycenix/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wycenix {

// The workspace is a share that anyone with access may change, so nothing below the workspace
// folder is reached through a link: every folder and file is opened relative to its open parent
// with O_NOFOLLOW and checked with fstat to be a folder or a regular file. A link, pipe, socket
// or device found where a folder or file is expected is refused with kInvalidFilePath (a
// deletion removes the entry itself). The workspace folder itself may be a link (a share mounted
// through one). Every file command reaches the workspace through this class.

enum class EntryKind { Missing, Folder, File, Refused };

struct FolderEntry {
    std::string name; // as stored by the file system
    EntryKind kind;
};

class ConfinedFolder {
public:
    enum class Missing { Fail, Create };

    // The workspace folder itself, never created here (only init_workspace creates it): a share
    // dropped mid-session leaves its mount point, and a workspace made anew there would fork the
    // data. A missing one fails with kWorkspaceUnavailableLead before the system error text.
    static Result<ConfinedFolder> openWorkspace(const std::filesystem::path& workspace);
    // The folder `relative` below the workspace (pieces as confinedPieces takes them); with
    // Missing::Create the missing folders below the workspace are created. A name that leaves the
    // workspace is refused before anything is touched.
    static Result<ConfinedFolder> open(const std::filesystem::path& workspace, std::string_view relative,
                                       Missing missing);
    // The folder reached through `pieces` (checked by confinedPieces; none: the workspace).
    static Result<ConfinedFolder> open(const std::filesystem::path& workspace,
                                       const std::vector<std::string>& pieces, Missing missing);
    // Like open without creating anything; nothing when a folder on the way is missing (a missing
    // workspace fails as openWorkspace does).
    static Result<std::optional<ConfinedFolder>> openIfPresent(const std::filesystem::path& workspace,
                                                               const std::vector<std::string>& pieces);

    // The folder's path, for texts; never used to reach it.
    const std::filesystem::path& path() const { return m_path; }
    // The open folder, for the *at(2) calls of its own entries.
    int descriptor() const { return m_fd.get(); }

    // What `name` is, without following a link; an entry whose type cannot be read is missing.
    EntryKind kindOf(const std::string& name) const;
    Result<ConfinedFolder> folder(const std::string& name, Missing missing) const;
    // The entries in the order the file system lists them.
    Result<std::vector<FolderEntry>> list() const;

    // The regular file `name` opened for reading; fails with limits::fileTooLargeText beyond
    // `maxBytes`.
    Result<FileDescriptor> openFile(const std::string& name, std::uint64_t maxBytes) const;
    // The whole content of the regular file `name`, at most `maxBytes`.
    Result<std::string> readFile(const std::string& name, std::uint64_t maxBytes) const;
    // A new regular file `name`; fails with EEXIST's text when any entry has that name.
    Result<FileDescriptor> createFile(const std::string& name) const;
    // Writes `contents` to a temporary file unique to this writer ("<name>.<unique>.tmp"), flushes
    // it and renames it over `name`, so readers see the old or the new file whole. Anything but a
    // regular file in the way is refused; a failure removes the temporary file.
    Result<void> replaceFile(const std::string& name, std::string_view contents) const;
    // The same with the content written by `fill` (large files copied piece by piece).
    Result<void> replaceFile(const std::string& name,
                             const std::function<Result<void>(const FileDescriptor&)>& fill) const;
    // Removes `name`: a file, link or other entry itself, a folder with everything in it. What is
    // missing is fine; after a failure, whatever was removed stays removed.
    Result<void> remove(const std::string& name) const;
    // Removes the entry `name` itself (a file, a link, never a folder's contents); a missing one
    // is fine.
    Result<void> removeEntry(const std::string& name) const;

    // Makes finished renames in the folder durable (best effort).
    void sync() const;

private:
    ConfinedFolder(FileDescriptor fd, std::filesystem::path path)
        : m_fd(std::move(fd)), m_path(std::move(path))
    {}

    FileDescriptor m_fd;
    std::filesystem::path m_path;
};

// Reads the rest of `file` whole; fails with limits::fileTooLargeText(name, maxBytes) when it
// holds more than `maxBytes` (it may grow after it was opened).
Result<std::string> readWithin(const FileDescriptor& file, const std::string& name, std::uint64_t maxBytes);

} // namespace wycenix
