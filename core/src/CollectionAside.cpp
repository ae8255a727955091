/*
 * Renames the document `<name>.json` to a "damaged" name beside it without overwriting an earlier
 * copy. setCollectionAside tries numbered names until renameNoReplace finds a free one, and
 * answers the name used.
 */
#include "wycenix/core/CollectionAside.h"

#include "wycenix/core/ConfinedPath.h"
#include "wycenix/core/SystemError.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace wycenix {
namespace {

constexpr int kMaxAttempts = 100;

// Renames without replacing an existing entry; false with errno EEXIST when `to` is taken.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These two codes mean that the flag is unsupported; other failures go to the caller with
    // errno intact.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without RENAME_NOREPLACE (some network shares): check, then rename.
    std::error_code ignored;
    // symlink_status does not follow links, so a link with a missing target still counts as taken.
    // So does an entry that cannot be examined.
    if (std::filesystem::symlink_status(to, ignored).type() != std::filesystem::file_type::not_found) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

Result<std::string> setCollectionAside(const std::string& workspace, const std::string& name,
                                       const std::string& stamp)
{
    auto document = confinedName(workspace, name + ".json");
    if (!document)
        return Error{document.error()};
    const std::string base = name + ".json.damaged-" + stamp;
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        // The first try has no number; later ones run from "-2" to "-100".
        const std::string asideName = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        auto aside = confinedName(workspace, asideName);
        if (!aside)
            return Error{aside.error()};
        if (renameNoReplace(document.value(), aside.value()))
            return asideName;
        // Only a taken name is worth another try; a missing document, for example, fails at once.
        if (errno != EEXIST)
            return Error{systemErrorText(errno)};
    }
    return Error{systemErrorText(EEXIST)};
}

} // namespace wycenix
