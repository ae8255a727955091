#pragma once

#include "wycenix/core/HttpClient.h"
#include "wycenix/core/InstallationSettings.h"
#include "wycenix/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace wycenix {

// What the commands need from outside the call: passed in so that tests point them at
// temporary folders and a fixed clock.
struct CoreContext {
    // The per-user data directory; nothing when the platform names none.
    std::optional<std::filesystem::path> userDataDir;
    // The per-user cache folder (see userCacheDirectory); nothing keeps no cache.
    std::optional<std::filesystem::path> cacheDir;
    InstallationSettings installation;
    // Milliseconds since 1970-01-01 UTC (the stored names of drawings whose name is taken).
    std::function<std::int64_t()> nowMs;
    // The time limits of network requests (shortened by tests).
    RequestTimeouts requestTimeouts;

    // The running program's context: its per-user data and cache folders, the installation settings
    // beside the executable and then in that directory, and the system clock.
    static Result<CoreContext> forThisProcess();
};

std::int64_t systemNowMs();

} // namespace wycenix
