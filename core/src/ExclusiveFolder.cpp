#include "wycenix/core/ExclusiveFolder.h"

#include "wycenix/core/ConfinedPath.h"
#include "wycenix/core/FileContent.h"
#include "wycenix/core/SystemError.h"

#include <cerrno>
#include <sys/stat.h>

namespace wycenix {

Result<bool> createFolderExclusive(const std::string& workspace, const std::string& folder)
{
    auto path = confinedPath(workspace, folder);
    if (!path)
        return Error{path.error()};
    if (auto parent = createFolders(path.value().parent_path()); !parent)
        return Error{parent.error()};
    // mkdir fails with EEXIST for anything already there: the one atomic test-and-create.
    if (::mkdir(path.value().c_str(), 0777) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    return Error{systemErrorText(errno)};
}

} // namespace wycenix
