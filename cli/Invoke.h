#pragma once

#include <span>
#include <string_view>

namespace wycenix::cli {

// `invoke <command> [<json-arguments> | -]`: runs one command of the core, as the application
// would. Prints the JSON result on stdout (exit 0) or the error text on stderr (exit 1).
// "-" reads the arguments from standard input (documents too large for a command line).
int runInvoke(std::span<char* const> arguments);

} // namespace wycenix::cli
