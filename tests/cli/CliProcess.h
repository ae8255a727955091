#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace wycenix::test {

struct CliOutcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `program` (looked up on PATH unless it names a file) with `arguments` and waits for it.
CliOutcome runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& input = {});

// Runs the built wycenix-cli with `arguments` (and `input` as its standard input, when given)
// and waits for it.
CliOutcome runCli(const std::vector<std::string>& arguments, const std::filesystem::path& input = {});

// Starts wycenix-cli without waiting; its standard output goes to `output`, its standard error to
// `errors` (each discarded when none is given). Answers the process id.
int startCli(const std::vector<std::string>& arguments, const std::filesystem::path& input,
             const std::filesystem::path& output = "/dev/null",
             const std::filesystem::path& errors = "/dev/null");

} // namespace wycenix::test
