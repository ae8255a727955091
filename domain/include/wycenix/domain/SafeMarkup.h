#pragma once

#include <string>
#include <string_view>

namespace wycenix {

// Markup that came from outside (announcement texts) reduced to what can neither run code nor
// fetch anything: links, bold, italics, line breaks, paragraphs and lists. Every other element
// goes (its text stays), script-like elements go with their content, attributes go except a
// link's address, and a link keeps its address only when that is http, https or mailto. Text is
// escaped anew and every kept element is closed, so the answer is well-formed.
std::string sanitizeMarkup(std::string_view html);

} // namespace wycenix
