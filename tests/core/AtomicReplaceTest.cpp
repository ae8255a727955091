#include "wycenix/core/AtomicReplace.h"

#include "TemporaryFolder.h"
#include "wycenix/core/Workspace.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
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

// Contents made while they are written: the pieces make the file; a producer that fails or throws
// half-way leaves the previous file and no temporary one.
TEST(AtomicReplace, PiecesMadeWhileWritingReplaceTheFileOnlyWhenAllWereMade)
{
    TemporaryFolder temporary;
    const auto target = temporary.path() / "oferta.pdf";
    ASSERT_TRUE(replaceFileAtomically(target, [](const ChunkWriter& write) -> Result<void> {
                    for (const char* piece : {"%PDF-1.7\n", "1 0 obj\n", "%%EOF\n"})
                        if (auto written = write(piece); !written)
                            return written;
                    return {};
                }).ok());
    EXPECT_EQ(readFile(target), "%PDF-1.7\n1 0 obj\n%%EOF\n");

    const auto failing = replaceFileAtomically(target, [](const ChunkWriter& write) -> Result<void> {
        EXPECT_TRUE(write("%PDF-1.7\n").ok());
        return Error{"Nie udało się złożyć strony oferty"};
    });
    ASSERT_FALSE(failing.ok());
    EXPECT_EQ(failing.error(), "Nie udało się złożyć strony oferty");
    const auto throwing = replaceFileAtomically(target, [](const ChunkWriter& write) -> Result<void> {
        EXPECT_TRUE(write("%PDF-1.7\n").ok());
        throw std::runtime_error("brak pamięci");
    });
    ASSERT_FALSE(throwing.ok());
    EXPECT_EQ(throwing.error(), "brak pamięci");
    EXPECT_EQ(readFile(target), "%PDF-1.7\n1 0 obj\n%%EOF\n");
    EXPECT_EQ(namesIn(temporary.path()), std::vector<std::string>{"oferta.pdf"});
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
