/*
 * Gathers the user data folder, cache folder, clock and installation settings of the running
 * process into one CoreContext; a failure to load the settings is returned as the error.
 */
#include "wycenix/core/CoreContext.h"

#include "wycenix/core/UserDataDirectory.h"

#include <chrono>

namespace wycenix {

std::int64_t systemNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Result<CoreContext> CoreContext::forThisProcess()
{
    CoreContext context;
    context.userDataDir = userDataDirectory();
    context.cacheDir = userCacheDirectory();
    context.nowMs = systemNowMs;
    std::vector<std::filesystem::path> settingsFolders;
    // The executable's folder is listed before the user data folder, and either is left out when
    // it is unknown, so the list may be empty.
    if (auto executableFolder = executableDirectory())
        settingsFolders.push_back(*executableFolder);
    if (context.userDataDir)
        settingsFolders.push_back(*context.userDataDir);
    auto installation = loadInstallationSettings(settingsFolders);
    if (!installation)
        return Error{installation.error()};
    context.installation = std::move(installation).value();
    return context;
}

} // namespace wycenix
