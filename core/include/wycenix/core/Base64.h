#pragma once

#include "wycenix/core/Result.h"

#include <string>
#include <string_view>

namespace wycenix {

// Standard alphabet with "=" padding.
std::string encodeBase64(std::string_view bytes);

// Standard alphabet, padding required where the length needs it, unused trailing bits zero.
// Fails with a description of the first defect: "Invalid symbol 42, offset 3.",
// "Invalid input length.", "Invalid last symbol 66, offset 5." or "Invalid padding".
Result<std::string> decodeBase64(std::string_view text);

} // namespace wycenix
