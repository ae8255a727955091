#pragma once

#include <string>
#include <string_view>

namespace wycenix {

// The standard reason phrase of an HTTP status code ("Not Found" for 404); empty for a code
// without one.
std::string_view httpReasonPhrase(long status);

// The code and its reason phrase: "404 Not Found"; the code alone when it has no phrase.
std::string httpStatusText(long status);

} // namespace wycenix
