#pragma once

#include <string>
#include <string_view>

namespace wycenix {

// Order of texts as a Polish reader expects it (ą after a and before b, Łódź between L and M,
// lower case before upper case of the same letter); negative, zero or positive. Used wherever
// lists are sorted by name or number "locale-aware". Safe to call from several threads.
int comparePolish(std::string_view a, std::string_view b);

// Comparison object for std::sort and ordered containers.
struct PolishLess {
    bool operator()(std::string_view a, std::string_view b) const { return comparePolish(a, b) < 0; }
};

// The text in lower case by the Unicode rules ("ŁÓDŹ" → "łódź"), as searches compare it.
std::string lowerPolish(std::string_view text);

} // namespace wycenix
