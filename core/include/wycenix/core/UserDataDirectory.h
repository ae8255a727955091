#pragma once

#include <filesystem>
#include <optional>

namespace wycenix {

// Names the per-user data directory inside the platform's folder for application data.
inline constexpr const char* kApplicationIdentifier = "pl.trasbit.wycenix";

// The per-user data directory (holding workspace.txt and openrouter.json): $WYCENIX_USER_DATA_DIR
// when set; otherwise the application identifier inside the roaming application data folder on
// Windows, inside $XDG_CONFIG_HOME (or ~/.config) elsewhere. Nothing when the platform names no
// such folder. Not created here.
std::optional<std::filesystem::path> userDataDirectory();

// The per-user cache folder (files the program can make again, such as the meshes of STEP
// models): $WYCENIX_CACHE_DIR when set; otherwise the application identifier inside the local
// application data folder on Windows, inside $XDG_CACHE_HOME (or ~/.cache) elsewhere. Not created
// here.
std::optional<std::filesystem::path> userCacheDirectory();

// The folder of the running executable (where the shipped installation.json lies).
std::optional<std::filesystem::path> executableDirectory();

} // namespace wycenix
