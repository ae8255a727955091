/*
 * Stores a new file under the first candidate name that can be created, has the caller fill it,
 * and removes it again if filling or closing fails.
 */
#include "StoredFile.h"

#include "wycenix/core/SystemError.h"

#include <algorithm>
#include <cerrno>

namespace wycenix {
namespace {

constexpr int kMaxCandidates = 1000;

// The error is only text, so a taken name is recognised by comparing with the text for EEXIST;
// createFile has to word its errors through systemErrorText for this to match.
bool isTaken(const Result<FileDescriptor>& created)
{
    return !created && created.error() == systemErrorText(EEXIST);
}

} // namespace

Result<std::string> storeNewFile(const ConfinedFolder& folder, const std::string& name, std::int64_t nowMs,
                                 const std::function<Result<void>(const FileDescriptor&)>& fill)
{
    std::string storedName = name;
    auto created = folder.createFile(storedName);
    const std::int64_t firstStamp = std::max<std::int64_t>(nowMs, 0);
    // With nowMs 500 and a.pdf taken, this tries 500_a.pdf, then 501_a.pdf; any other error ends
    // the search at once.
    for (int attempt = 0; isTaken(created) && attempt < kMaxCandidates; ++attempt) {
        storedName = std::to_string(firstStamp + attempt) + "_" + name;
        created = folder.createFile(storedName);
    }
    if (!created)
        return Error{created.error()};

    Result<void> filled = fill(created.value());
    // Closing counts as part of filling, because a write error may surface only there.
    if (filled)
        filled = created.value().close();
    if (!filled) {
        (void)folder.removeEntry(storedName);
        return Error{filled.error()};
    }
    return storedName;
}

} // namespace wycenix
