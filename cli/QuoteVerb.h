#pragma once

#include <span>

namespace wycenix::cli {

// wycenix-cli quote <workspace> <offer number or folder>
int runQuote(std::span<char* const> arguments);

} // namespace wycenix::cli
