#pragma once

#include "wycenix/core/Json.h"
#include "wycenix/core/Result.h"

#include <optional>
#include <string>
#include <vector>

namespace wycenix {

// One folder per production order under "_production" in the workspace, holding `zlecenie.json`,
// copies of the parts' drawings and the job cards.

inline constexpr const char* kProductionRoot = "_production";
inline constexpr const char* kProductionDocument = "zlecenie.json";

struct ProductionFolderEntry {
    std::string folder;
    std::optional<std::string> json; // the text of zlecenie.json; null when missing, unreadable or not UTF-8
    // Why zlecenie.json is damaged (see DamagedDocument.h); the key is left out when it is not.
    std::optional<std::string> damaged;
};
void to_json(Json& out, const ProductionFolderEntry& entry);

// Every folder in "_production", in listing order (links and special files passed over); none
// when it is missing.
Result<std::vector<ProductionFolderEntry>> listProductionOrders(const std::string& workspace);
// Creates "_production/<folder>" when needed and replaces zlecenie.json atomically, a damaged one
// kept first (see DamagedDocument.h).
Result<void> saveProductionOrder(const std::string& workspace, const std::string& folder,
                                 const std::string& contents);
// Copies the named files of an offer folder into the order folder, skipping names that are
// not there; a name that is no regular file is refused.
Result<void> copyDrawingsToProduction(const std::string& workspace, const std::string& offerFolder,
                                      const std::string& productionFolder,
                                      const std::vector<std::string>& names);

} // namespace wycenix
