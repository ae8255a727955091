#pragma once

#include "wycenix/domain/DocumentText.h"

#include <string>

namespace wycenix {

// A further cost of a component; every entry counts.
struct OtherCost {
    std::string id;
    std::string name;
    double costPerPart = 0; // base currency per piece
    double costFlat = 0;    // base currency for the whole batch
    Json extra;             // unknown members kept on a round trip; null (allocates nothing) while none

    static OtherCost fromJson(const Json& stored);
    Json toJson() const;
    bool operator==(const OtherCost&) const = default;
};

} // namespace wycenix
