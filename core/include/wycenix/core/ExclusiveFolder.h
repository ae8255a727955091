#pragma once

#include "wycenix/core/Result.h"

#include <string>

namespace wycenix {

// Creates `folder` (relative to the workspace, with every missing parent) only when nothing of
// that name exists yet: true when this call created it, false when it was already there. New
// offers and orders take their folder this way, so two workstations that arrive at the same number
// never write into one folder.
Result<bool> createFolderExclusive(const std::string& workspace, const std::string& folder);

} // namespace wycenix
