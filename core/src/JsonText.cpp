#include "wycenix/core/JsonText.h"

namespace wycenix {

Result<Json> parseJsonText(std::string_view text)
{
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& error) {
        // what() opens with the library's own tag, "[json.exception.parse_error.101] ".
        std::string_view description = error.what();
        if (const auto tagEnd = description.find("] ");
            description.starts_with('[') && tagEnd != description.npos)
            description.remove_prefix(tagEnd + 2);
        return Error{std::string(description)};
    }
}

} // namespace wycenix
