#pragma once

#include <span>

namespace wycenix::cli {

// wycenix-cli set-component <workspace> <offer number or folder> <component id>, the changes as a
// JSON merge patch on stdin.
int runSetComponent(std::span<char* const> arguments);

} // namespace wycenix::cli
