#pragma once

#include "wycenix/core/Result.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wycenix {

// The entries of `folder` that `keep` accepts, in the order the file system lists them, with
// their names as text. A failing listing, or an entry whose type cannot be read, fails with the
// system error text.
Result<std::vector<std::filesystem::directory_entry>>
listEntries(const std::filesystem::path& folder,
            const std::function<bool(const std::filesystem::directory_entry&, std::error_code&)>& keep);

// An entry's name as text (bytes that are not UTF-8 become U+FFFD).
std::string entryName(const std::filesystem::directory_entry& entry);

// The text of a stored document, or null when it is missing, unreadable or not UTF-8.
std::optional<std::string> documentTextOrNull(const std::filesystem::path& file);

} // namespace wycenix
