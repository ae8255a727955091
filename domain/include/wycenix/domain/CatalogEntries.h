#pragma once

#include "wycenix/domain/DocumentText.h"

#include <string>

namespace wycenix {

// Entries of the price catalogs of the settings. Prices are in the base currency. Each keeps the
// members it does not know in `extra`, so a newer version's entries survive a round trip.

struct CatalogMaterial {
    std::string id;
    std::string name;      // the grade as shown in pickers
    double pricePerKg = 0; // per kilogram
    double density = 0;    // grams per cubic centimetre
    Json extra;            // unknown members kept on a round trip; null (allocates nothing) while none

    // A stored entry without a density (absent or null) takes the density of the built-in
    // material of exactly the same name, else 7.8; a stored density, 0 included, stays.
    static CatalogMaterial fromJson(const Json& stored);
    Json toJson() const;
    bool operator==(const CatalogMaterial&) const = default;
};

struct CatalogOperation {
    std::string id;
    std::string name;
    double programmingRate = 0; // per hour of programming
    double setupRate = 0;       // per hour of machine set-up
    double millRate = 0;        // per hour of machine running time
    Json extra;                 // unknown members kept on a round trip; null (allocates nothing) while none

    static CatalogOperation fromJson(const Json& stored);
    Json toJson() const;
    bool operator==(const CatalogOperation&) const = default;
};

// An external service (heat and surface treatment, inspection).
struct CatalogService {
    std::string id;
    std::string name;
    double ratePerUnit = 0;
    std::string unit; // "szt": per piece, "h": per hour
    Json extra;       // unknown members kept on a round trip; null (allocates nothing) while none

    static CatalogService fromJson(const Json& stored);
    Json toJson() const;
    bool operator==(const CatalogService&) const = default;
};

} // namespace wycenix
