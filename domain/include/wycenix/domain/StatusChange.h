#pragma once

#include "wycenix/domain/DocumentText.h"

#include <optional>
#include <string>

namespace wycenix {

// One entry of a status history. `by` is the active user's name ("" when none was active); entries
// rebuilt for old documents have no `by` key at all.
struct StatusChange {
    std::string status;
    std::string at; // ISO 8601 UTC timestamp
    std::optional<std::string> by;
    Json extra; // unknown members kept on a round trip; null (allocates nothing) while none

    static StatusChange fromJson(const Json& stored);
    Json toJson() const;
    bool operator==(const StatusChange&) const = default;
};

} // namespace wycenix
