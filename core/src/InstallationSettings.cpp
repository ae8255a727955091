/*
 * Fills the installation's settings from installation.json in each given folder, then from
 * environment variables. One table pairs a JSON key with its variable and its member, and both
 * passes walk it, so a new setting needs just one more row there. Later sources overwrite earlier
 * ones: a later folder beats an earlier one, and the environment beats them all.
 */
#include "wycenix/core/InstallationSettings.h"

#include "wycenix/core/FileContent.h"
#include "wycenix/core/Json.h"

#include <cstdlib>

namespace wycenix {
namespace {

struct SettingSource {
    const char* key;
    const char* environmentVariable;
    std::string InstallationSettings::*field;
};

constexpr SettingSource kSources[] = {
    {"configServiceUrl", "WYCENIX_CONFIG_SERVICE_URL", &InstallationSettings::configServiceUrl},
    {"configServiceKey", "WYCENIX_CONFIG_SERVICE_KEY", &InstallationSettings::configServiceKey},
    {"aiServiceUrl", "WYCENIX_AI_SERVICE_URL", &InstallationSettings::aiServiceUrl},
    {"referrerUrl", "WYCENIX_REFERRER_URL", &InstallationSettings::referrerUrl},
    {"aiTimeoutSeconds", "WYCENIX_AI_TIMEOUT_SECONDS", &InstallationSettings::aiTimeoutSeconds},
    {"nbpServiceUrl", "WYCENIX_NBP_SERVICE_URL", &InstallationSettings::nbpServiceUrl},
    {"updateManifestUrl", "WYCENIX_UPDATE_MANIFEST_URL", &InstallationSettings::updateManifestUrl},
    {"updatePublicKey", "WYCENIX_UPDATE_PUBLIC_KEY", &InstallationSettings::updatePublicKey},
};

constexpr const char* kFileName = "installation.json";

Result<void> mergeFile(const std::filesystem::path& file, InstallationSettings& settings)
{
    // A folder without the file is normal and leaves the settings as they were.
    if (!entryExists(file))
        return {};
    const auto problem = [&](const std::string& what) {
        return Error{"Niepoprawny plik ustawień instalacji " + file.string() + ": " + what};
    };
    auto text = readFileBytes(file);
    if (!text)
        return problem(text.error());
    // With exceptions turned off, malformed text gives a discarded value, which fails the object
    // test below just as a valid array or number does.
    const Json document = Json::parse(text.value(), nullptr, false);
    if (!document.is_object())
        return problem("oczekiwano obiektu JSON");
    for (const SettingSource& source : kSources) {
        const auto found = document.find(source.key);
        // An absent key keeps what an earlier folder gave, so a file may override a single
        // setting.
        if (found == document.end())
            continue;
        if (!found->is_string())
            return problem(std::string("wartość ") + source.key + " nie jest tekstem");
        settings.*source.field = found->get<std::string>();
    }
    return {};
}

} // namespace

Result<InstallationSettings> loadInstallationSettings(const std::vector<std::filesystem::path>& folders)
{
    InstallationSettings settings;
    for (const auto& folder : folders) {
        if (auto merged = mergeFile(folder / kFileName, settings); !merged)
            return Error{merged.error()};
    }
    for (const SettingSource& source : kSources) {
        const char* value = std::getenv(source.environmentVariable);
        // An empty variable counts as unset and cannot blank a file's value, whereas an empty
        // string in a file does overwrite.
        if (value != nullptr && *value != '\0')
            settings.*source.field = value;
    }
    return settings;
}

} // namespace wycenix
