#pragma once

#include "wycenix/domain/DocumentText.h"

#include <string>

namespace wycenix {

// One machining operation of a component. Times in minutes, rates in the base currency per hour;
// set-up and programming are for the whole batch, the running time for one piece.
struct MachiningStep {
    std::string id;
    std::string name;
    double setupTimeMin = 0;
    double programmingTimeMin = 0;
    double runTimeMinPerPart = 0;
    double programmingRate = 0;
    double setupRate = 0;
    double millRate = 0;
    double fineToleranceFactor = 1; // multiplies the running-time cost only
    double complexityFactor = 1;    // likewise
    Json extra; // unknown members kept on a round trip; null (allocates nothing) while none

    static MachiningStep fromJson(const Json& stored);
    Json toJson() const;
    bool operator==(const MachiningStep&) const = default;
};

} // namespace wycenix
