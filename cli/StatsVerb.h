#pragma once

#include <span>

namespace wycenix::cli {

// wycenix-cli stats <workspace> [--year YYYY|all] [--month 1-12]
int runStats(std::span<char* const> arguments);

} // namespace wycenix::cli
