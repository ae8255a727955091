#pragma once

#include <string>
#include <string_view>

namespace wycenix {

bool isValidUtf8(std::string_view text);

// File-system names as text: every byte sequence that is not UTF-8 becomes U+FFFD.
std::string toValidUtf8(std::string_view bytes);

// Removes leading and trailing Unicode white space (line breaks, no-break spaces and the like).
// The text must be valid UTF-8.
std::string trimUnicodeWhitespace(std::string_view text);

} // namespace wycenix
