#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wycenix {

inline constexpr std::string_view kOfferNumberPrefix = "OF";
inline constexpr std::string_view kProductionNumberPrefix = "ZP";

// The number after the highest PREFIX-YEAR-NNNN of `year` among `existing`, at least four digits:
// OF-2025-0001 for the first of a year, OF-2025-10000 after OF-2025-9999. Numbers of other years,
// other prefixes or any other shape are ignored.
std::string nextNumber(std::string_view prefix, const std::vector<std::string>& existing, int year);

// The calendar year of a moment on the workstation's local clock.
int localYear(std::int64_t nowMs);

} // namespace wycenix
