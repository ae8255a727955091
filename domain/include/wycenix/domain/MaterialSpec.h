#pragma once

#include "wycenix/domain/DocumentText.h"

#include <string>

namespace wycenix {

// The stock material of a component. Lengths in mm, density in g/cm³, price in the base currency
// per kg, scrapFactor in percent of the stock volume.
struct MaterialSpec {
    std::string name;
    std::string shape = "block"; // "block" or "round"; anything else is priced as a block
    double length = 0;
    double width = 0;
    double height = 0;
    double diameter = 0;
    double density = 0;
    double pricePerKg = 0;
    double scrapFactor = 0;
    Json extra; // keys of newer versions, kept on a round trip; null while there are none

    static MaterialSpec fromJson(const Json& stored);
    Json toJson() const;
    bool operator==(const MaterialSpec&) const = default;
};

} // namespace wycenix
