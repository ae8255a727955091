#pragma once

#include "wycenix/domain/CatalogEntries.h"

#include <optional>
#include <string_view>
#include <vector>

namespace wycenix {

// The catalogs a new workspace starts with: 34 materials (ids m1…m34), 13 machining operations
// (op1…op13) and 19 external services (svc1…svc19).
const std::vector<CatalogMaterial>& defaultMaterials();
const std::vector<CatalogOperation>& defaultOperations();
const std::vector<CatalogService>& defaultExternalServices();

// Density of the built-in material with exactly this name (letter case counts).
std::optional<double> defaultMaterialDensity(std::string_view name);

} // namespace wycenix
