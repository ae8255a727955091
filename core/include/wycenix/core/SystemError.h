#pragma once

#include "wycenix/core/Result.h"

#include <string>
#include <string_view>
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

// The lead of every failure of a workspace that is not there (a share dropped or not yet
// connected) or does not answer.
inline constexpr std::string_view kWorkspaceUnavailableLead =
    "Folder roboczy jest niedostępny — sprawdź połączenie z dyskiem sieciowym.";

// A failed write into the workspace as the user is told it: for the failures they can act on (a
// full disk, no permission, a read-only or unreachable share) a Polish lead, a space and the
// system error text; any other text unchanged.
std::string workspaceWriteFailureText(const std::string& failure);

} // namespace wycenix
