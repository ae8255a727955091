#pragma once

#include <span>
#include <string_view>

namespace wycenix::cli {

// `invoke <command> [<json-arguments> | -]`: runs one command of the core, as the application
// would. Prints the JSON result on stdout (exit 0) or the error text on stderr (exit 1).
// "-" reads the arguments from standard input (documents too large for a command line).
// `invoke --batch`: one call a line on standard input, {"command": …, "arguments": {…}}, each
// started as it is read (network commands run side by side, as in the application); one line a
// call on stdout as it ends, {"index": N, "result": …} or {"index": N, "error": "…"}, N counting
// the non-blank lines from 0. Exit 0 only when every call succeeded, else 1.
int runInvoke(std::span<char* const> arguments);

} // namespace wycenix::cli
