#pragma once

#include "wycenix/core/Result.h"

#include <string>

namespace wycenix {

// Moves the collection `<name>.json` of the workspace aside to `<name>.json.damaged-<stamp>`
// (with "-2", "-3"… added when that name is taken; nothing is ever replaced), so that a document
// no reader can use survives for inspection and a fresh one can be written. Answers the new
// file name. A missing document, like any failed rename, fails with the system error text.
Result<std::string> setCollectionAside(const std::string& workspace, const std::string& name,
                                       const std::string& stamp);

} // namespace wycenix
