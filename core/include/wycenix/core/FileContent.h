#pragma once

#include "wycenix/core/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace wycenix {

// Whole-file operations on the program's own files (per-user data, installation settings); the
// workspace is reached only through ConfinedFolder. Each failure is the system error text.

Result<std::string> readFileBytes(const std::filesystem::path& path);

// Creates or truncates `path` and writes `bytes` as its whole content.
Result<void> writeFileBytes(const std::filesystem::path& path, std::string_view bytes);

// Creates `folder` with every missing parent; an existing folder is fine.
Result<void> createFolders(const std::filesystem::path& folder);

// Whether anything exists at `path`; an entry whose metadata cannot be read counts as missing.
bool entryExists(const std::filesystem::path& path);

} // namespace wycenix
