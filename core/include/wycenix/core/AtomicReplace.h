#pragma once

#include "wycenix/core/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace wycenix {

// The name of a writer's own temporary file for `name`: "<name>.<pid>-<n>-<random>.tmp", unique
// among processes, threads and workstations sharing the folder.
std::string temporaryDocumentName(const std::string& name);

// Replaces the file `target` (the per-user files; workspace documents go through
// ConfinedFolder::replaceFile) with `contents` so that every reader, on this or another
// workstation, sees the old or the new document whole. Each writer writes its own temporary file
// beside the target ("<name>.<unique>.tmp"), flushes it to disk and renames it over the target;
// the later rename wins. A failure leaves the previous document as it was and removes the
// temporary file. The failure is the system error text.
Result<void> replaceFileAtomically(const std::filesystem::path& target, std::string_view contents);

// Whether `fileName` is a writer's temporary file, left there when the write never finished: this
// program's "<name>.<pid>-<n>-<random>.tmp" (documents, printed offers, copied drawings), or
// "<name>.json.tmp" of older writers. "rysunek.pdf.tmp" is somebody else's file.
bool isTemporaryDocumentName(std::string_view fileName);

// Creates `folder` with every missing parent, then replaces the file `name` in it atomically.
Result<void> saveDocument(const std::filesystem::path& folder, const std::string& name,
                          std::string_view contents);

} // namespace wycenix
