#pragma once

#include <span>

namespace wycenix::cli {

// wycenix-cli check <workspace>: reads the workspace, changes nothing, prints what it found as JSON.
// Exit code 0 when nothing was found, 1 when something was, 2 for a workspace that cannot be read.
int runCheck(std::span<char* const> arguments);

} // namespace wycenix::cli
