#pragma once

#include "wycenix/domain/DocumentText.h"

#include <optional>
#include <string>
#include <vector>

namespace wycenix {

// Which groups of a component the last AI analysis filled; a group it did not fill has no key.
struct AiFilled {
    std::optional<bool> material;
    std::optional<bool> operations;
    std::optional<bool> externalServices;
    Json extra; // unknown members kept on a round trip; null (allocates nothing) while none

    static AiFilled fromJson(const Json& stored);
    Json toJson() const;
    bool operator==(const AiFilled&) const = default;
};

// What the AI analysis named that the catalogs lack; nothing missing, no key.
struct AiUnmatched {
    std::optional<std::string> material;
    std::optional<std::vector<std::string>> operations;
    std::optional<std::vector<std::string>> externalServices;
    Json extra; // unknown members kept on a round trip; null (allocates nothing) while none

    static AiUnmatched fromJson(const Json& stored);
    Json toJson() const;
    bool operator==(const AiUnmatched&) const = default;
};

} // namespace wycenix
