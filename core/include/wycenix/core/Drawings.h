#pragma once

#include "wycenix/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wycenix {

// Drawing files of offer and production folders: regular files whose lower-cased name ends in
// ".pdf", ".step" or ".stp". Folders are relative to the workspace; names are plain file names.
// Links and special files are never followed (see ConfinedFolder.h); a drawing is read or copied
// only up to limits::kDrawingBytes, else the failure names the file and the limit.

bool isDrawingFileName(std::string_view name);

Result<std::vector<std::string>> listDrawings(const std::string& workspace, const std::string& folder);

// Copies the file the user picked into the folder under its stored name and answers that name.
Result<std::string> importDrawing(const std::string& workspace, const std::string& folder,
                                  const std::string& sourcePath, std::int64_t nowMs);
// Stores Base64-decoded bytes under the stored name for `name` and answers that name.
Result<std::string> writeDrawing(const std::string& workspace, const std::string& folder,
                                 const std::string& name, const std::string& base64Data, std::int64_t nowMs);
// The file's bytes as Base64, or null when it does not exist.
Result<std::optional<std::string>> readDrawing(const std::string& workspace, const std::string& folder,
                                               const std::string& name);
Result<void> deleteDrawing(const std::string& workspace, const std::string& folder, const std::string& name);
// Writes decoded bytes as `filename` by atomic replace, replacing a file of that name (printed
// offers, job cards).
Result<void> savePdfFile(const std::string& workspace, const std::string& folder, const std::string& filename,
                         const std::string& base64Data);

} // namespace wycenix
