/*
 * Reads members of JSON objects without throwing when they are absent or of another type, and
 * carries members the program doesn't know from one object to another. The typed readers all go
 * through presentValue and return the fallback if the type doesn't fit.
 */
#include "wycenix/domain/JsonFields.h"

#include <algorithm>

namespace wycenix {

// The pointer leads into the object and is valid only while that object lives unchanged. A member
// that holds null is still found; nullptr means there is no such member.
const Json* presentValue(const Json& object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json& memberOrNull(const Json& object, std::string_view key)
{
    // Static, so the returned reference outlives the call.
    static const Json null;
    const Json* value = presentValue(object, key);
    return value ? *value : null;
}

std::string textOr(const Json& object, std::string_view key, std::string_view fallback)
{
    const Json* value = presentValue(object, key);
    return value && value->is_string() ? value->get<std::string>() : std::string(fallback);
}

bool boolOr(const Json& object, std::string_view key, bool fallback)
{
    const Json* value = presentValue(object, key);
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

std::vector<std::string> textsOf(const Json& list)
{
    std::vector<std::string> out;
    if (!list.is_array())
        return out;
    for (const Json& element : list) {
        if (element.is_string())
            out.push_back(element.get<std::string>());
    }
    return out;
}

Json unknownMembers(const Json& object, std::span<const std::string_view> known)
{
    Json out; // stays null, which allocates nothing, unless there are unknown members
    if (!object.is_object())
        return out;
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end())
            out[key] = value;
    }
    return out;
}

void appendMembers(Json& out, const Json& members)
{
    // A member of the same name is overwritten. A null from unknownMembers has no items and so
    // adds nothing.
    for (const auto& [key, value] : members.items())
        out[key] = value;
}

} // namespace wycenix
