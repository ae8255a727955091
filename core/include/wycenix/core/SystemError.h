#pragma once

#include "wycenix/core/Result.h"

#include <string>
#include <system_error>

namespace wycenix {

// The operating system's message for a failed file or process operation, followed by
// " (os error N)", e.g. "No such file or directory (os error 2)".
std::string systemErrorText(int code);
std::string systemErrorText(const std::error_code& code);

inline Error systemError(const std::error_code& code)
{
    return Error{systemErrorText(code)};
}

} // namespace wycenix
