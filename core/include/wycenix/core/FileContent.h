#pragma once

#include "wycenix/core/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace wycenix {

// Whole-file operations; each failure is the system error text.

Result<std::string> readFileBytes(const std::filesystem::path& path);

// Creates or truncates `path` and writes `bytes` as its whole content.
Result<void> writeFileBytes(const std::filesystem::path& path, std::string_view bytes);

// Creates `folder` with every missing parent; an existing folder is fine.
Result<void> createFolders(const std::filesystem::path& folder);

// Copies a file's content over `to`, replacing a file of that name.
Result<void> copyFileReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

enum class Removal { EntryOnly, WithContents };
// Removes `path` (with `Removal::WithContents`, a folder with everything in it); what is missing is
// fine. After a failure, whatever was removed before it stays removed.
Result<void> removeIfPresent(const std::filesystem::path& path, Removal removal);

// Whether anything exists at `path`; an entry whose metadata cannot be read counts as missing.
bool entryExists(const std::filesystem::path& path);

} // namespace wycenix
