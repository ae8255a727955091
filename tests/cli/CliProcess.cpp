/*
 * Starts programs as child processes with chosen standard streams and collects what they print.
 * All starts go through spawnProgram: runProgram waits for the child and reads its output back
 * from files, while startCli returns the process id at once and leaves the waiting to its caller.
 * Before wycenix-cli starts, the cache folder is put in the environment that the child inherits.
 */
#include "CliProcess.h"

#include "../core/TemporaryFolder.h"

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>

extern char** environ;

namespace wycenix::test {
namespace {

int spawnProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::filesystem::path& input, const std::filesystem::path& out,
                 const std::filesystem::path& err)
{
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    // The pointers lead into the strings of argv, which must not change or go away before the
    // spawn.
    for (std::string& argument : argv)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With no input the child reads an immediate end of file instead of waiting on the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, input.empty() ? "/dev/null" : input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    // posix_spawnp returns the error number. Passing environ hands on what the tests set with
    // setenv.
    const int failure = posix_spawnp(&child, program.c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0)
        throw std::runtime_error("cannot start " + program);
    return child;
}

} // namespace

CliOutcome runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& input)
{
    // Files rather than pipes: a child with much output cannot block on a full pipe while this
    // process waits.
    TemporaryFolder outputs;
    const int child = spawnProgram(program, arguments, input, outputs.path() / "out", outputs.path() / "err");
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit code and gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(outputs.path() / "out"),
            readFile(outputs.path() / "err")};
}

namespace {

// What the verbs keep per user goes to a folder of this test run, unless a test chose its own.
void keepTheCacheOfThisRun()
{
    // Static, so all runs in this process share one folder, made at the first call.
    static const TemporaryFolder cache;
    ::setenv("WYCENIX_CACHE_DIR", cache.path().c_str(), 0);
}

} // namespace

CliOutcome runCli(const std::vector<std::string>& arguments, const std::filesystem::path& input)
{
    keepTheCacheOfThisRun();
    return runProgram(WYCENIX_CLI_PATH, arguments, input);
}

int startCli(const std::vector<std::string>& arguments, const std::filesystem::path& input,
             const std::filesystem::path& output, const std::filesystem::path& errors)
{
    keepTheCacheOfThisRun();
    return spawnProgram(WYCENIX_CLI_PATH, arguments, input, output, errors);
}

} // namespace wycenix::test
