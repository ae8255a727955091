#pragma once

#include <span>

namespace wycenix::cli {

// wycenix-cli new-offer <workspace> [--title T] [--client ID] [FILE…]
int runNewOffer(std::span<char* const> arguments);

} // namespace wycenix::cli
