/*
 * Declares the help printer that main and the verbs share.
 */
#pragma once

#include <ostream>

namespace wycenix::cli {

void printUsage(std::ostream& out);

} // namespace wycenix::cli
