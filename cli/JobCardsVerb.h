#pragma once

#include <span>

namespace wycenix::cli {

// wycenix-cli job-cards <workspace> <order number or folder> <out.pdf>
int runJobCards(std::span<char* const> arguments);

} // namespace wycenix::cli
