#pragma once

#include "wycenix/core/Result.h"

#include <filesystem>
#include <string_view>

namespace wycenix {

// The failure of every command given a folder or file name that would leave its folder.
inline constexpr std::string_view kInvalidFilePath = "Niepoprawna ścieżka pliku";

// Folder and file names come from documents on a shared drive and from other workstations, so
// they may only name something inside the folder they are joined to: "/" and "\" both separate
// pieces; an absolute path, a drive or share, a ".." piece or a name with no piece at all
// fails with kInvalidFilePath.

// `relative` may hold several pieces ("_production/ZP-2025-0001").
Result<std::filesystem::path> confinedPath(const std::filesystem::path& base, std::string_view relative);

// `name` must be exactly one piece (a file or collection name).
Result<std::filesystem::path> confinedName(const std::filesystem::path& base, std::string_view name);

} // namespace wycenix
