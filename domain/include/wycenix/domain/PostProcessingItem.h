#pragma once

#include "wycenix/domain/DocumentText.h"

#include <string>

namespace wycenix {

// An external service of a component (heat or surface treatment). Items made from the catalog carry
// the catalog service's id and an empty name; the four items of a new component carry ids and names
// of their own.
struct PostProcessingItem {
    std::string id;
    std::string name;
    double costPerPart = 0; // base currency per piece
    double costFlat = 0;    // base currency for the whole batch
    bool enabled = false;
    Json extra; // unknown members kept on a round trip; null (allocates nothing) while none

    static PostProcessingItem fromJson(const Json& stored);
    Json toJson() const;
    bool operator==(const PostProcessingItem&) const = default;
};

} // namespace wycenix
