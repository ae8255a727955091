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
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> applicationDataFolder()
{
#ifdef _WIN32
    PWSTR folder = nullptr;
    std::optional<std::filesystem::path> result;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder) == S_OK)
        result = std::filesystem::path(folder);
    CoTaskMemFree(folder);
    return result;
#else
    if (auto configHome = environmentPath("XDG_CONFIG_HOME"); configHome && configHome->is_absolute())
        return configHome;
    if (auto home = environmentPath("HOME"))
        return *home / ".config";
    return std::nullopt;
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

std::optional<std::filesystem::path> executableDirectory()
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::nullopt;
    return executable.parent_path();
}

} // namespace wycenix
