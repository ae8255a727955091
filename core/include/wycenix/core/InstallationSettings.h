#pragma once

#include "wycenix/core/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wycenix {

// Addresses and keys supplied with the installation; empty when not supplied. No outside
// address is written into the code.
struct InstallationSettings {
    std::string configServiceUrl;
    std::string configServiceKey;
    std::string aiServiceUrl;
    std::string referrerUrl;
    // Seconds an analysis may take in all; empty for limits::kAiTimeout.
    std::string aiTimeoutSeconds;
    std::string nbpServiceUrl;
    std::string updateManifestUrl;
    std::string updatePublicKey;
};

// Reads installation.json from each folder in turn (a later folder's keys win; a missing file
// is skipped), then lets each setting's environment variable (WYCENIX_CONFIG_SERVICE_URL, ...),
// when set and not empty, replace it. A file that cannot be read or is not a JSON object of texts
// fails with a Polish text naming the file.
Result<InstallationSettings> loadInstallationSettings(const std::vector<std::filesystem::path>& folders);

} // namespace wycenix
