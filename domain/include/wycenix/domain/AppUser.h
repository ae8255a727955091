#pragma once

#include "wycenix/domain/DocumentText.h"

#include <string>

namespace wycenix {

// A person who prepares offers on the workspace.
struct AppUser {
    std::string id;
    std::string name;
    Json extra; // unknown members kept on a round trip; null (allocates nothing) while none

    static AppUser fromJson(const Json& stored);
    Json toJson() const;
    bool operator==(const AppUser&) const = default;
};

} // namespace wycenix
