#include "wycenix/core/JsonText.h"

#include "wycenix/core/Limits.h"

namespace wycenix {
namespace {

struct TooDeep {};

// Whether an array or object opens deeper than the limit, read the way the parser reads the text
// up to its first error. Most documents are far from it and take the parser without a callback
// on every event.
bool opensTooDeep(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            if (c == '\\')
                ++at;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (depth++ >= limits::kJsonDepth)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace

std::string jsonTooDeepText()
{
    return "JSON jest zagnieżdżony głębiej niż " + std::to_string(limits::kJsonDepth) + " poziomów";
}

Result<Json> parseJsonText(std::string_view text)
{
    // The parser itself keeps its own stack, but copying or destroying a value recurses: a value
    // nested too deep is refused as soon as its first level too many opens.
    const Json::parser_callback_t depthCheck = [](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= limits::kJsonDepth)
            throw TooDeep{};
        return true;
    };
    try {
        return opensTooDeep(text) ? Json::parse(text, depthCheck) : Json::parse(text);
    } catch (const TooDeep&) {
        return Error{jsonTooDeepText()};
    } catch (const Json::exception& error) { // a syntax error, or a number beyond a double (1e400)
        // what() opens with the library's own tag, "[json.exception.parse_error.101] ".
        std::string_view description = error.what();
        if (const auto tagEnd = description.find("] ");
            description.starts_with('[') && tagEnd != description.npos)
            description.remove_prefix(tagEnd + 2);
        return Error{std::string(description)};
    }
}

} // namespace wycenix
