#include "wycenix/core/AtomicReplace.h"

#include "TemporaryFolder.h"
#include "wycenix/core/Workspace.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace wycenix::test {
namespace {

TEST(AtomicReplace, FailedRenameLeavesTargetAndNoTemporaryFile)
{
    TemporaryFolder temporary;
    const auto target = temporary.path() / "settings.json";
    std::filesystem::create_directories(target / "occupied"); // a folder cannot be replaced by a file
    const auto replaced = replaceFileAtomically(target, "{}");
    ASSERT_FALSE(replaced.ok());
    EXPECT_EQ(replaced.error(), "Is a directory (os error 21)");
    EXPECT_EQ(namesIn(temporary.path()), std::vector<std::string>{"settings.json"});
    EXPECT_TRUE(std::filesystem::is_directory(target / "occupied"));
}

// Two workstations writing the same document at once: every read finds one document whole, and
// no writer's temporary file is left behind.
TEST(AtomicReplace, ConcurrentWritersNeverMixTheirDocuments)
{
    TemporaryFolder temporary;
    const std::string workspace = temporary.path().string();
    const std::string initial = "{}";
    // Usable documents: a damaged one would be kept aside before it is replaced.
    const std::string first = "{\"a\": \"" + std::string(3 << 20, 'a') + "\"}";
    const std::string second = "{\"b\": \"" + std::string(2 << 20, 'b') + std::string(1 << 20, 'c') + "\"}";
    ASSERT_TRUE(writeCollection(workspace, "settings", initial).ok());

    std::atomic<int> writersLeft{2};
    const auto writer = [&](const std::string& contents) {
        for (int i = 0; i < 25; ++i)
            EXPECT_TRUE(writeCollection(workspace, "settings", contents).ok());
        --writersLeft;
    };
    std::thread a(writer, first);
    std::thread b(writer, second);
    int reads = 0;
    while (writersLeft > 0 || reads == 0) {
        const auto read = readCollection(workspace, "settings");
        ASSERT_TRUE(read.ok()) << read.error();
        ASSERT_TRUE(read.value().has_value());
        const std::string& seen = *read.value();
        ASSERT_TRUE(seen == initial || seen == first || seen == second)
            << "mixed document of " << seen.size();
        ++reads;
    }
    a.join();
    b.join();
    EXPECT_EQ(namesIn(temporary.path()), std::vector<std::string>{"settings.json"});
}

} // namespace
} // namespace wycenix::test
