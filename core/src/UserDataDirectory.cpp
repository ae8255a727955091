/*
 * Finds the folders for the user's data, the cache and the running executable, answering nullopt
 * where none can be determined. The data and cache lookups share one order: a WYCENIX_* variable
 * wins and is returned unchanged, otherwise kApplicationIdentifier is appended to the platform's
 * per-user folder. No folder is created here.
 */
#include "wycenix/core/UserDataDirectory.h"

#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <shlobj.h>
#include <windows.h>
#endif

namespace wycenix {
namespace {

std::optional<std::filesystem::path> environmentPath(const char* name)
{
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so `WYCENIX_CACHE_DIR=` falls through to the platform
    // folder instead of giving an empty path.
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::filesystem::path(value);
}

#ifdef _WIN32
std::optional<std::filesystem::path> knownFolder(REFKNOWNFOLDERID which)
{
    PWSTR folder = nullptr;
    std::optional<std::filesystem::path> result;
    if (SHGetKnownFolderPath(which, 0, nullptr, &folder) == S_OK)
        result = std::filesystem::path(folder);
    // The buffer is the caller's to free whether or not the call succeeded, and CoTaskMemFree
    // accepts null. `result` already holds its own copy.
    CoTaskMemFree(folder);
    return result;
}
#else
// $variable when it is an absolute path, else ~/fallback.
std::optional<std::filesystem::path> xdgFolder(const char* variable, const char* fallback)
{
    // A relative value is ignored: XDG_CACHE_HOME=cache leads to ~/.cache.
    if (auto folder = environmentPath(variable); folder && folder->is_absolute())
        return folder;
    if (auto home = environmentPath("HOME"))
        return *home / fallback;
    return std::nullopt;
}
#endif

std::optional<std::filesystem::path> applicationDataFolder()
{
#ifdef _WIN32
    return knownFolder(FOLDERID_RoamingAppData);
#else
    return xdgFolder("XDG_CONFIG_HOME", ".config");
#endif
}

std::optional<std::filesystem::path> cacheFolder()
{
#ifdef _WIN32
    return knownFolder(FOLDERID_LocalAppData);
#else
    return xdgFolder("XDG_CACHE_HOME", ".cache");
#endif
}

} // namespace

std::optional<std::filesystem::path> userDataDirectory()
{
    if (auto overridden = environmentPath("WYCENIX_USER_DATA_DIR"))
        return overridden;
    if (auto folder = applicationDataFolder())
        return *folder / kApplicationIdentifier;
    return std::nullopt;
}

std::optional<std::filesystem::path> userCacheDirectory()
{
    if (auto overridden = environmentPath("WYCENIX_CACHE_DIR"))
        return overridden;
    if (auto folder = cacheFolder())
        return *folder / kApplicationIdentifier;
    return std::nullopt;
}

std::optional<std::filesystem::path> executableDirectory()
{
    std::error_code error;
    // The error_code overload turns an unreadable link, as on a system without /proc, into nullopt
    // instead of an exception.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::nullopt;
    return executable.parent_path();
}

} // namespace wycenix
