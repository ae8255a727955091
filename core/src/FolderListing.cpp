/*
 * Lists a folder through a caller's filter and reads stored documents as text, for callers that
 * work with plain paths.
 */
#include "FolderListing.h"

#include "wycenix/core/FileContent.h"
#include "wycenix/core/SystemError.h"
#include "wycenix/core/Utf8.h"

namespace wycenix {

Result<std::vector<std::filesystem::directory_entry>>
listEntries(const std::filesystem::path& folder,
            const std::function<bool(const std::filesystem::directory_entry&, std::error_code&)>& keep)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    std::vector<std::filesystem::directory_entry> kept;
    // A failed open sets `error` and skips the loop, so it reaches the same check as a failure
    // midway. Entries kept before a failure are dropped.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (keep(*entries, error))
            kept.push_back(*entries);
        // Must leave before the increment, which would clear an error set by `keep`.
        if (error)
            break;
    }
    if (error)
        return systemError(error);
    return kept;
}

std::string entryName(const std::filesystem::directory_entry& entry)
{
    return toValidUtf8(entry.path().filename().string());
}

std::optional<std::string> documentTextOrNull(const std::filesystem::path& file)
{
    auto bytes = readFileBytes(file);
    if (!bytes || !isValidUtf8(bytes.value()))
        return std::nullopt;
    return std::move(bytes).value();
}

} // namespace wycenix
