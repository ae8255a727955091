#pragma once

#include "wycenix/core/Json.h"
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

// What makes a document's stored bytes unusable: no UTF-8 text, no JSON, JSON nested deeper than
// limits::kJsonDepth, or JSON that is not an object. Nothing for a usable document, and nothing
// for the empty text and `null`, which hold nothing to lose and read as no document. A document
// that is no regular file (a link, a pipe, a device) or larger than limits::kDocumentBytes is
// damaged too, and never read.
std::optional<std::string> documentDefect(std::string_view bytes);

// The same judgement with what it parsed: the document's object when it is usable and not empty,
// so that a reader need not parse it again.
struct DocumentInspection {
    std::optional<std::string> defect;
    std::optional<Json> object;
};
DocumentInspection inspectDocument(std::string_view bytes);

// Whether `failure`, the failed read of the collection document `fileName` ("settings.json"),
// means the document is damaged (no UTF-8 text, no regular file, beyond the size limit) rather
// than out of reach for now.
bool isDamagedDocumentFailure(std::string_view failure, const std::string& fileName);

// The UTC time a kept copy is stamped with: "20261215-031500".
std::string keptCopyStamp(std::chrono::system_clock::time_point at);

// The name of a copy of `documentName` kept at `stamp`: "oferta.json.damaged-20261215-031500".
std::string keptCopyName(std::string_view documentName, std::string_view stamp);

// Whether `fileName` is a kept copy of the document `documentName` ("oferta.json.damaged-…").
bool isKeptCopyOf(std::string_view fileName, std::string_view documentName);

// Copies the document `name` in the workspace folder `folder` beside itself as
// "<name>.damaged-<stamp>" ("-2", "-3"… added when that name is taken: nothing is ever replaced)
// and answers the copy's file name. The document stays as it is. One that cannot be read whole
// within the limits is not copied: that fails saying why.
Result<std::string> keepDamagedCopy(const std::filesystem::path& folder, const std::string& name,
                                    const std::string& stamp);

} // namespace wycenix
