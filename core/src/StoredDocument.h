#pragma once

#include "ConfinedFolder.h"
#include "wycenix/core/Json.h"
#include "wycenix/core/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wycenix {

// A workspace document as found on disk (see DamagedDocument.h).
struct StoredDocument {
    bool present = false;
    // The content, when the entry is a regular file within limits::kDocumentBytes.
    std::optional<std::string> bytes;
    // Why no reader can use it: the refusal of anything but a regular file, the size limit, or
    // documentDefect of its bytes.
    std::optional<std::string> defect;
    // The parsed document, when it is a usable, non-empty object.
    std::optional<Json> object;

    // The text a JSON reader may be given (and fail on): the bytes when they are UTF-8 and not
    // nested too deep.
    // Moved out of `bytes`, which are nothing afterwards.
    std::optional<std::string> takeTextForReaders();
};

// Reads `name` in `folder` within the limits. Fails with the system error text only when an
// entry is there that cannot be read (no permission, a failing share).
Result<StoredDocument> readStoredDocument(const ConfinedFolder& folder, const std::string& name);

// Replaces the document `name` in `folder` atomically, but first keeps a damaged document that is
// in the way, once: not again while a kept copy with the same bytes lies beside it. A document
// that exists but cannot be read whole within the limits is not replaced: the write fails saying
// why.
Result<void> saveWorkspaceDocument(const ConfinedFolder& folder, const std::string& name,
                                   std::string_view contents);

// The kept copies of the document `documentName` in `folder`, sorted; none when the folder cannot
// be listed.
std::vector<std::string> keptCopiesOf(const ConfinedFolder& folder, std::string_view documentName);

} // namespace wycenix
