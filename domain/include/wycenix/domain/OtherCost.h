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
    Json extra = Json::object();

    bool operator==(const OtherCost&) const = default;
};

OtherCost otherCostFromJson(const Json& object);
Json toJson(const OtherCost& cost);

} // namespace wycenix
