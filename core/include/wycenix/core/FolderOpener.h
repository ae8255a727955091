#pragma once

#include "wycenix/core/Result.h"

#include <string>

namespace wycenix {

// The system file manager, started with the folder as its one argument and looked up on PATH.
#ifdef _WIN32
inline constexpr const char* kFileManagerProgram = "explorer";
#else
inline constexpr const char* kFileManagerProgram = "xdg-open";
#endif

// Shows `path` (a full path chosen by the program) in the file manager without waiting for it.
// Fails with "Folder nie istnieje: " + path, or "Nie udało się otworzyć folderu: " + the
// system error text when the program cannot be started.
Result<void> openFolder(const std::string& path);

} // namespace wycenix
