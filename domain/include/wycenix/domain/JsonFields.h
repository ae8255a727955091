#pragma once

#include "wycenix/domain/DocumentText.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace wycenix {

// Reading record fields from stored documents. Documents come from other workstations and
// older versions, so a missing key or a value of the wrong type reads as the fallback.

double numberOr(const Json& object, std::string_view key, double fallback);
std::string textOr(const Json& object, std::string_view key, std::string fallback);
bool boolOr(const Json& object, std::string_view key, bool fallback);

// A key whose absence differs from null (and from a value): absent → nullopt, otherwise the
// stored value as it is (null included).
std::optional<Json> presentValue(const Json& object, std::string_view key);

// The members of `object` whose keys are not among `known`, in their stored order. Records keep
// them so that a document written by a newer version survives a round trip unchanged. Null when
// there are none.
Json unknownMembers(const Json& object, std::initializer_list<std::string_view> known);

// Appends the kept unknown members after the record's own keys.
void appendMembers(Json& out, const Json& members);

} // namespace wycenix
