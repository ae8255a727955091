#pragma once

#include <span>

namespace wycenix::cli {

// wycenix-cli analyze <workspace> <offer number or folder> [<component id>…]: the AI analysis of
// the named components (else every one not quoted), one at a time, each saved as it is done.
int runAnalyze(std::span<char* const> arguments);

} // namespace wycenix::cli
