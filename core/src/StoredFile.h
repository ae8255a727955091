#pragma once

#include "ConfinedFolder.h"

#include <cstdint>
#include <functional>
#include <string>

namespace wycenix {

// Keeps a new file in `folder` without replacing anything there: under `name` when no entry of
// that name exists, otherwise under the time in milliseconds, "_" and the name
// ("1718012345678_wałek.pdf"). Each candidate is created exclusively, so two workstations storing
// the same name at the same moment get different files; a taken candidate moves to the next
// millisecond. `fill` writes the content; when it fails the new file is removed.
// Answers the stored name.
Result<std::string> storeNewFile(const ConfinedFolder& folder, const std::string& name, std::int64_t nowMs,
                                 const std::function<Result<void>(const FileDescriptor&)>& fill);

} // namespace wycenix
