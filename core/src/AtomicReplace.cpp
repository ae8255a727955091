/*
 * Replaces a file so that readers see either the old content or the complete new one. The content
 * goes to a uniquely named temporary file beside the target, is synced and closed, and is then
 * renamed over the target. A failed step skips the later ones and removes the temporary file.
 * isTemporaryDocumentName recognises names left behind by a writer that died.
 */
#include "wycenix/core/AtomicReplace.h"

#include "FileDescriptor.h"
#include "wycenix/core/FileContent.h"
#include "wycenix/core/SystemError.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <regex>
#include <stdexcept>
#include <unistd.h>

namespace wycenix {
namespace {

// Unique among processes (pid), threads (counter) and workstations sharing the folder (random).
std::string uniqueSuffix()
{
    static std::atomic<unsigned long> counter{0};
    // One generator per thread, because a shared mt19937_64 would need a lock; the counter is
    // atomic for the same reason.
    thread_local std::mt19937_64 random{std::random_device{}()};
    char text[64];
    std::snprintf(text, sizeof text, "%ld-%lu-%016llx", static_cast<long>(::getpid()), ++counter,
                  static_cast<unsigned long long>(random()));
    return text;
}

} // namespace

std::string temporaryDocumentName(const std::string& name)
{
    return name + "." + uniqueSuffix() + ".tmp";
}

Result<void> replaceFileAtomically(const std::filesystem::path& target, std::string_view contents)
{
    return replaceFileAtomically(target, [contents](const ChunkWriter& write) { return write(contents); });
}

Result<void> replaceFileAtomically(const std::filesystem::path& target,
                                   const std::function<Result<void>(const ChunkWriter&)>& produce)
{
    // In the target's own folder, since rename cannot move a file between file systems.
    const std::filesystem::path temporary =
        target.parent_path() / temporaryDocumentName(target.filename().string());

    // With O_EXCL a name already taken fails here, before the cleanup below could unlink somebody
    // else's file.
    auto file = FileDescriptor::open(temporary, O_WRONLY | O_CREAT | O_EXCL);
    if (!file)
        return Error{file.error()};
    const FileDescriptor& descriptor = file.value();
    Result<void> written;
    // An exception from produce becomes an ordinary failure, so the temporary file is still
    // removed.
    try {
        written = produce([&descriptor](std::string_view chunk) { return descriptor.writeAll(chunk); });
    } catch (const std::exception& fault) {
        written = Error{fault.what()};
    }
    // Synced before the rename; otherwise a crash could leave the target's name on incomplete
    // content.
    if (written)
        written = descriptor.sync();
    if (written)
        written = file.value().close();
    if (written && std::rename(temporary.c_str(), target.c_str()) != 0)
        written = Error{systemErrorText(errno)};
    if (!written) {
        ::unlink(temporary.c_str());
        return written;
    }
    syncFolder(target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path());
    return {};
}

bool isTemporaryDocumentName(std::string_view fileName)
{
    // Any file's with the unique part as uniqueSuffix writes it; JSON documents' alone without it.
    static const std::regex temporary(R"(.+\.[0-9]+-[0-9]+-[0-9a-f]{16}\.tmp|.+\.json\.tmp)");
    // The whole name must match: "a.json.tmp" does, "notes.tmp" does not. Keep the pattern in step
    // with uniqueSuffix.
    return std::regex_match(fileName.begin(), fileName.end(), temporary);
}

Result<void> saveDocument(const std::filesystem::path& folder, const std::string& name,
                          std::string_view contents)
{
    if (auto created = createFolders(folder); !created)
        return created;
    return replaceFileAtomically(folder / name, contents);
}

} // namespace wycenix
