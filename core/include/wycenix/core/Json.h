#pragma once

#include <nlohmann/json.hpp>

namespace wycenix {

// Command arguments and results, and every stored document: keys keep their written order.
using Json = nlohmann::ordered_json;

} // namespace wycenix
