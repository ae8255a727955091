#include "wycenix/domain/JsonFields.h"

#include <algorithm>

namespace wycenix {
namespace {

const Json* member(const Json& object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

} // namespace

double numberOr(const Json& object, std::string_view key, double fallback)
{
    const Json* value = member(object, key);
    return value && value->is_number() ? value->get<double>() : fallback;
}

std::string textOr(const Json& object, std::string_view key, std::string fallback)
{
    const Json* value = member(object, key);
    return value && value->is_string() ? value->get<std::string>() : std::move(fallback);
}

bool boolOr(const Json& object, std::string_view key, bool fallback)
{
    const Json* value = member(object, key);
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

std::optional<Json> presentValue(const Json& object, std::string_view key)
{
    const Json* value = member(object, key);
    return value ? std::optional<Json>(*value) : std::nullopt;
}

Json unknownMembers(const Json& object, std::initializer_list<std::string_view> known)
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
    for (const auto& [key, value] : members.items())
        out[key] = value;
}

} // namespace wycenix
