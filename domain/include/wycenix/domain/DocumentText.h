#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace wycenix {

// Every stored document is an ordered JSON value: keys keep the order in which they were
// written, so documents written by any workstation stay alike.
using Json = nlohmann::ordered_json;

// The text of a document exactly as JSON.stringify(value, null, 2) writes it: two-space
// indentation, numbers in their shortest round-trip form (25, not 25.0; 1e+21, 1e-7),
// non-finite numbers as null, only the characters JSON requires escaped.
std::string toDocumentText(const Json& value);

// One number as JSON.stringify writes it ("null" for NaN and infinities).
std::string formatJsonNumber(double value);

} // namespace wycenix
