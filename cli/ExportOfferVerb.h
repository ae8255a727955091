#pragma once

#include <span>

namespace wycenix::cli {

// wycenix-cli export-offer <workspace> <offer number or folder> <out.pdf>
int runExportOffer(std::span<char* const> arguments);

} // namespace wycenix::cli
