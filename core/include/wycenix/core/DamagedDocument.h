#pragma once

#include "wycenix/core/Result.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wycenix {

// The workspace's documents (`settings.json`, `oferta.json`, `zlecenie.json`) are shared with other
// workstations and programs, so one may be found damaged. A damaged document is never written over
// unseen: before it is replaced, it is kept beside itself as "<name>.damaged-<UTC time>", a copy
// the program never removes.

// What makes a document's stored bytes unusable: no UTF-8 text, no JSON, or JSON that is not an
// object. Nothing for a usable document, and nothing for the empty text and `null`, which hold
// nothing to lose and read as no document.
std::optional<std::string> documentDefect(std::string_view bytes);

// The UTC time a kept copy is stamped with: "20261215-031500".
std::string keptCopyStamp(std::chrono::system_clock::time_point at);

// The name of a copy of `documentName` kept at `stamp`: "oferta.json.damaged-20261215-031500".
std::string keptCopyName(std::string_view documentName, std::string_view stamp);

// Whether `fileName` is a kept copy of the document `documentName` ("oferta.json.damaged-…").
bool isKeptCopyOf(std::string_view fileName, std::string_view documentName);

// The kept copies of the document `documentName` in `folder`, sorted; none when the folder cannot
// be listed.
std::vector<std::string> keptCopiesOf(const std::filesystem::path& folder, std::string_view documentName);

// Copies `document` beside itself as "<name>.damaged-<stamp>" ("-2", "-3"… added when that name is
// taken: nothing is ever replaced) and answers the copy's file name. The document stays as it is.
Result<std::string> keepDamagedCopy(const std::filesystem::path& document, const std::string& stamp);

// Replaces the workspace document `name` in `folder` (created when missing) like saveDocument, but
// first keeps a damaged document that is in the way, once: not again while a kept copy with the
// same bytes lies beside it. A document that exists but cannot be read is not replaced: the write
// fails with the read's error.
Result<void> saveWorkspaceDocument(const std::filesystem::path& folder, const std::string& name,
                                   std::string_view contents);

} // namespace wycenix
