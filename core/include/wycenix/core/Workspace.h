#pragma once

#include "wycenix/core/Result.h"

#include <filesystem>
#include <optional>
#include <string>

namespace wycenix {

// The read failure of a file whose content must be text.
inline constexpr std::string_view kNotUtf8Text = "Plik nie zawiera poprawnego tekstu UTF-8";

// The workspace pointer `workspace.txt` in the per-user data directory (created on every call):
// the workspace path, trimmed of surrounding white space; null when missing or blank.
Result<std::optional<std::string>> getWorkspacePath(const std::optional<std::filesystem::path>& userDataDir);
// Writes `path` as the whole pointer; null removes the pointer (a missing one included).
Result<void> setWorkspacePath(const std::optional<std::filesystem::path>& userDataDir,
                              const std::optional<std::string>& path);

// Creates the workspace folder with every missing parent, and nothing else.
Result<void> initWorkspace(const std::string& path);

// Collections: the documents `<name>.json` directly in the workspace, stored and returned as
// given. A missing one reads as null; the workspace folder is not created by reading. One that is
// no regular file or larger than limits::kDocumentBytes fails with kInvalidFilePath or the size
// text (see DamagedDocument.h), nothing of it read.
Result<std::optional<std::string>> readCollection(const std::string& workspace, const std::string& name);
Result<void> writeCollection(const std::string& workspace, const std::string& name,
                             const std::string& contents);

} // namespace wycenix
