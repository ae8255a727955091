#pragma once

#include "ConfinedFolder.h"

#include <string>
#include <vector>

namespace wycenix {

// The drawing files of `folder` (regular files only), sorted by their UTF-8 bytes; a folder that
// cannot be listed has none.
std::vector<std::string> drawingFileList(const ConfinedFolder& folder);

// Copies the regular file `name` (at most limits::kDrawingBytes) from `source` into `target`
// under the same name, replacing a file of that name whole.
Result<void> copyDrawing(const ConfinedFolder& source, const std::string& name, const ConfinedFolder& target);

} // namespace wycenix
