#pragma once

// Reading and writing the parts of records that several record types share.

#include "wycenix/domain/JsonFields.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wycenix {

// Writes an optional field only when it holds a value: absent stays absent.
template <class T> void putIfPresent(Json& out, const char* key, const std::optional<T>& value)
{
    if (value)
        out[key] = *value;
}

// The value under `key`, or null when `object` has no such key (or is no object).
const Json& memberOrNull(const Json& object, std::string_view key);

// The texts of the list under `key`; elements that are not texts are left out.
std::vector<std::string> textList(const Json& object, std::string_view key);

// A key that is either absent (or null) or holds a value of its type; other values read as absent.
// Text fields that may be null read through optionalText and are written back by nullableJson.
std::optional<std::string> optionalText(const Json& object, std::string_view key);
std::optional<double> optionalNumber(const Json& object, std::string_view key);
Json nullableJson(const std::optional<std::string>& text);

} // namespace wycenix
