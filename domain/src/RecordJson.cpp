/*
 * Looks up members of stored JSON records leniently: a value that is absent or of the wrong kind
 * reads as nothing instead of throwing.
 */
#include "RecordJson.h"

namespace wycenix {

const Json& memberOrNull(const Json& object, std::string_view key)
{
    // The result is a reference, so a missing key needs a null that outlives the call. Otherwise
    // it points into the object, which must stay alive while the result is used.
    static const Json null;
    if (!object.is_object())
        return null;
    const auto it = object.find(key);
    return it != object.end() ? *it : null;
}

std::vector<std::string> textList(const Json& object, std::string_view key)
{
    std::vector<std::string> out;
    const std::optional<Json> list = presentValue(object, key);
    if (list && list->is_array()) {
        for (const Json& element : *list) {
            if (element.is_string())
                out.push_back(element.get<std::string>());
        }
    }
    return out;
}

Json nullableJson(const std::optional<std::string>& text)
{
    return text ? Json(*text) : Json(nullptr);
}

std::optional<std::string> optionalText(const Json& object, std::string_view key)
{
    const std::optional<Json> value = presentValue(object, key);
    return value && value->is_string() ? std::optional<std::string>(value->get<std::string>()) : std::nullopt;
}

// Only a JSON number counts; a number stored as text, such as "12", reads as absent.
std::optional<double> optionalNumber(const Json& object, std::string_view key)
{
    const std::optional<Json> value = presentValue(object, key);
    return value && value->is_number() ? std::optional<double>(value->get<double>()) : std::nullopt;
}

} // namespace wycenix
