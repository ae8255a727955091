/*
 * Creates a folder and tells the caller whether it was this call that made it, so that two callers
 * cannot both claim one name.
 */
#include "wycenix/core/ExclusiveFolder.h"

#include "ConfinedFolder.h"
#include "wycenix/core/ConfinedPath.h"
#include "wycenix/core/SystemError.h"

#include <cerrno>
#include <sys/stat.h>

namespace wycenix {

Result<bool> createFolderExclusive(const std::string& workspace, const std::string& folder)
{
    auto pieces = confinedPieces(folder);
    if (!pieces)
        return Error{pieces.error()};
    // With the pieces a, b and c, a and b may already exist; only c must be new.
    const std::string name = pieces.value().back();
    pieces.value().pop_back();
    auto parent = ConfinedFolder::open(workspace, pieces.value(), ConfinedFolder::Missing::Create);
    if (!parent)
        return Error{parent.error()};
    // mkdir fails with EEXIST for anything already there: the one atomic test-and-create.
    if (::mkdirat(parent.value().descriptor(), name.c_str(), 0777) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    return Error{systemErrorText(errno)};
}

} // namespace wycenix
