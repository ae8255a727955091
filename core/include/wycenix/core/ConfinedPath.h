#pragma once

#include "wycenix/core/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace wycenix {

// The failure of every command given a folder or file name that would leave its folder.
inline constexpr std::string_view kInvalidFilePath = "Niepoprawna ścieżka pliku";

// Folder and file names come from documents on a shared drive and from other workstations, so
// they may only name something inside the folder they are joined to: "/" and "\" both separate
// pieces; an absolute path, a drive or share, a ".." piece or a name with no piece at all
// fails with kInvalidFilePath.

// The pieces of `relative`, which may hold several ("_production/ZP-2025-0001" gives
// "_production" and "ZP-2025-0001"; "." pieces and doubled separators are dropped).
Result<std::vector<std::string>> confinedPieces(std::string_view relative);

// `name` itself when it is exactly one piece (a file or collection name).
Result<std::string> confinedName(std::string_view name);

} // namespace wycenix
