/*
 * Runs openFolder against a shell script instead of a desktop program, then reads back what the
 * script was given. SetUp puts the script's directory at the front of PATH and TearDown restores
 * PATH, which the whole process shares. The script runs on its own, so the recorded file is the
 * only way its arguments get back to the test.
 */
#include "wycenix/core/FolderOpener.h"

#include "TemporaryFolder.h"

#include <chrono>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <thread>

namespace wycenix::test {
namespace {

// A stand-in file manager first on PATH records the arguments it was started with.
class FolderOpenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto bin = temporary.path() / "bin";
        // Writing to a temporary name and then renaming means the .args file appears only once
        // complete, so its existence is enough for the polling below.
        writeFile(bin / kFileManagerProgram,
                  "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$0.args.tmp\"\n"
                  "mv \"$0.args.tmp\" \"$0.args\"\n");
        ::chmod((bin / kFileManagerProgram).c_str(), 0755);
        recorded = bin / (std::string(kFileManagerProgram) + ".args");
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", savedPath.c_str(), 1); }

    // The recorded arguments, once the stand-in has run (it is not waited for by openFolder).
    std::string recordedArguments() const
    {
        // Waits at most about 10 seconds, 1000 rounds of 10 ms.
        for (int i = 0; i < 1000 && !std::filesystem::exists(recorded); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return readFile(recorded);
    }

    TemporaryFolder temporary;
    std::filesystem::path recorded;
    std::string savedPath;
};

TEST_F(FolderOpenerTest, StartsTheFileManagerWithThePathAsItsOneArgument)
{
    const auto folder = temporary.path() / "OF 2025; $(touch zle) 'x'";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(openFolder(folder.string()).ok());
    // One bracket pair means one argument; a path split at its spaces would be recorded as
    // several, like [a][b].
    EXPECT_EQ(recordedArguments(), "[" + folder.string() + "]");
    EXPECT_FALSE(std::filesystem::exists(temporary.path() / "zle"));
}

TEST_F(FolderOpenerTest, ReportsAProgramThatCannotBeStarted)
{
    ::setenv("PATH", (temporary.path() / "empty").string().c_str(), 1);
    const auto opened = openFolder(temporary.path().string());
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error(), "Nie udało się otworzyć folderu: No such file or directory (os error 2)");
}

} // namespace
} // namespace wycenix::test
