#pragma once

#include "wycenix/core/Result.h"

#include <filesystem>
#include <functional>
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

// Writes one piece of a file's contents; the failure is the system error text.
using ChunkWriter = std::function<Result<void>(std::string_view)>;

// The same for contents made while they are written, so they are never held whole in memory:
// `produce` hands them piece by piece to the writer it gets. Its failure, or a failing write,
// leaves the previous document as it was.
Result<void> replaceFileAtomically(const std::filesystem::path& target,
                                   const std::function<Result<void>(const ChunkWriter&)>& produce);

// Whether `fileName` is a writer's temporary file, left there when the write never finished: this
// program's "<name>.<pid>-<n>-<random>.tmp" (documents, printed offers, copied drawings), or
// "<name>.json.tmp" of older writers. "rysunek.pdf.tmp" is somebody else's file.
bool isTemporaryDocumentName(std::string_view fileName);

// Creates `folder` with every missing parent, then replaces the file `name` in it atomically.
Result<void> saveDocument(const std::filesystem::path& folder, const std::string& name,
                          std::string_view contents);

} // namespace wycenix
