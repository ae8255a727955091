#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace wycenix {

// Where time and chance come from. The application uses the system clock and a random
// generator; tests fix both so that identifiers and timestamps are predictable.
struct Sources {
    std::function<std::int64_t()> nowMs; // milliseconds since 1970-01-01 UTC
    std::function<double()> random;      // uniform in [0, 1)

    static Sources system();
    static Sources fixed(std::int64_t nowMs, double random = 0.5);
};

// Identifier of records, catalog entries, components, steps and production lines: the time in
// base 36 followed by six random base-36 digits, upper case ("LX3K2J9QABC123"). Identifiers
// made later sort after earlier ones when they have the same length.
std::string newId(const Sources& sources);

// Identifier of machining steps and other costs in duplicated components: eight random base-36
// digits, lower case (fewer when the random number's expansion is shorter).
std::string shortRandomId(const Sources& sources);

// The current time as UTC ISO 8601 with milliseconds: "2025-03-05T14:07:09.123Z".
std::string nowIso(const Sources& sources);

// ISO 8601 UTC text of a millisecond time stamp.
std::string isoFromMs(std::int64_t ms);

} // namespace wycenix
