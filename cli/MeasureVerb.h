#pragma once

#include <span>

namespace wycenix::cli {

// wycenix-cli measure <file.step>: reads the model through the STEP helper and prints its
// measurement as JSON (exit 0); a file that cannot be measured is told on stderr (exit 1).
int runMeasure(std::span<char* const> arguments);

} // namespace wycenix::cli
