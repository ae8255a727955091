#include "wycenix/core/FolderOpener.h"

#include "wycenix/core/FileContent.h"
#include "wycenix/core/SystemError.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace wycenix {

Result<void> openFolder(const std::string& path)
{
    if (!entryExists(path))
        return Error{"Folder nie istnieje: " + path};
    std::string program = kFileManagerProgram;
    std::string argument = path;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // No shell: the path reaches the program as one argument whatever it holds.
    const int failure = ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (failure != 0)
        return Error{"Nie udało się otworzyć folderu: " + systemErrorText(failure)};
    // Not waited for, but reaped once it ends so that no zombie stays behind.
    std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
    return {};
}

} // namespace wycenix
