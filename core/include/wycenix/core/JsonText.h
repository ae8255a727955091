#pragma once

#include "wycenix/core/Json.h"
#include "wycenix/core/Result.h"

#include <string>
#include <string_view>

namespace wycenix {

// `text` parsed as JSON; a text that does not parse fails with the parser's description of the
// first defect ("parse error at line 1, column 1: ..."), one nested deeper than limits::kJsonDepth
// with jsonTooDeepText(), found while parsing, before anything deeper is built.
Result<Json> parseJsonText(std::string_view text);

// "JSON jest zagnieżdżony głębiej niż 256 poziomów"
std::string jsonTooDeepText();

} // namespace wycenix
