#pragma once

#include "wycenix/core/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wycenix {

// The user's AI service key in openrouter.json of the per-user data directory, stored only in
// protected form (`api_key_protected`: sealed for this user, then Base64). A plain `api_key` of
// older files is still read when no protected key is there.

// The stored key; the empty key for a missing or unreadable file, invalid JSON or a key that
// cannot be opened. Fails, naming the file, when the per-user secret that opens it is there but
// cannot be read or used (see KeyProtection.h): that is never an empty key.
Result<std::string> readOpenRouterKey(const std::optional<std::filesystem::path>& userDataDir);

// Stores `key` trimmed, replacing the whole file (and with it any plain key); blanks store the
// empty key. Fails with the system error text.
Result<void> storeOpenRouterKey(const std::optional<std::filesystem::path>& userDataDir,
                                std::string_view key);

} // namespace wycenix
