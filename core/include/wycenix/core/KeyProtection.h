#pragma once

#include "wycenix/core/Result.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace wycenix {

// Seals a secret so that only the current user of this computer can open it again; the sealed
// bytes alone reveal nothing. On Windows the user's data-protection interface (no extra
// entropy); elsewhere a random per-user secret in the per-user data directory, readable by its
// owner only, with an authenticated cipher and a fresh nonce per seal.
class KeyProtection {
public:
    virtual ~KeyProtection() = default;

    // The sealed bytes; fails with the error of the system operation that failed.
    virtual Result<std::string> protect(std::string_view plain) const = 0;
    // The secret; nothing when the bytes cannot be opened by this user (tampered, another
    // user's, another computer's, or the per-user secret is gone). Fails, naming the file, when
    // the per-user secret is there but cannot be read or used.
    virtual Result<std::optional<std::string>> unprotect(std::string_view sealed) const = 0;
};

// The protection of the current user, keeping what it needs in `userDataDir`.
std::unique_ptr<KeyProtection> userKeyProtection(const std::filesystem::path& userDataDir);

} // namespace wycenix
