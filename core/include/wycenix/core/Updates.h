#pragma once

#include "wycenix/core/HttpClient.h"
#include "wycenix/core/InstallationSettings.h"
#include "wycenix/core/Minisign.h"
#include "wycenix/core/Result.h"

#include <compare>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wycenix {

// The running program's version, "1.0.0".
std::string_view programVersion();

// Which package the manifest is asked for.
struct UpdatePlatform {
    std::string target; // "linux" or "windows"
    std::string arch;   // "x86_64" or "aarch64"

    static UpdatePlatform thisProgram();
};

// The manifest's address: "{{target}}", "{{arch}}" and "{{current_version}}" replaced in
// `addressTemplate`; one ending in "/" gets "{{target}}-{{arch}}-{{current_version}}.json" first.
std::string updateManifestAddress(std::string_view addressTemplate, const UpdatePlatform& platform,
                                  std::string_view currentVersion);

// Semantic versions compared by precedence: numbers numerically, a pre-release below its
// release, build metadata ignored. Nothing when either is not a version.
std::optional<std::strong_ordering> compareVersions(std::string_view left, std::string_view right);

// A newer version that the manifest offers, its signature already read and made by the
// installation's key.
struct UpdateOffer {
    std::string version;
    std::string notes;
    std::string date;
    std::string url;
    MinisignSignature signature;
};

struct UpdateCheck {
    bool configured = false; // false without a manifest address: nothing was asked
    std::optional<UpdateOffer> offer;
};

// Asks the manifest. 204 or a version not greater than `currentVersion` is no update; only an
// update that can be verified is offered, so a missing key or a signature that is missing,
// unreadable or made by another key fails. Failures: "Nie udało się sprawdzić aktualizacji: "
// followed by the cause (the client's text, the reply's status, "Niepoprawny manifest
// aktualizacji: " + what, the missing key's text), or a signature refusal of Minisign.h.
Result<UpdateCheck> checkForUpdate(const InstallationSettings& installation, const RequestControl& control,
                                   std::string_view currentVersion = programVersion(),
                                   const UpdatePlatform& platform = UpdatePlatform::thisProgram());

// Downloads the offered package into `folder` and verifies it; answers the package's path there,
// named after the last segment of its address. The package streams to a temporary file in
// `folder` that is deleted on any failure or refusal, so the folder holds nothing new unless
// the package was verified. Failures: "Nie udało się pobrać aktualizacji: " + the cause, or a
// refusal of Minisign.h.
Result<std::filesystem::path> downloadUpdate(const UpdateOffer& offer,
                                             const InstallationSettings& installation,
                                             const RequestControl& control,
                                             const std::filesystem::path& folder);

} // namespace wycenix
