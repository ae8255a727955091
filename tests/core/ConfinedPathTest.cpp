#include "wycenix/core/ConfinedPath.h"

#include <gtest/gtest.h>

namespace wycenix {
namespace {

TEST(ConfinedPath, JoinsRelativePiecesWithEitherSeparator)
{
    const std::pair<const char*, const char*> cases[] = {
        {"OF-2025-0001", "/ws/OF-2025-0001"},
        {"_production/ZP-2025-0001", "/ws/_production/ZP-2025-0001"},
        {"_production\\ZP-2025-0001", "/ws/_production/ZP-2025-0001"},
        {"a/./b/", "/ws/a/b"},
        {"..a", "/ws/..a"},
    };
    for (const auto& [relative, expected] : cases) {
        const auto path = confinedPath("/ws", relative);
        ASSERT_TRUE(path.ok()) << relative;
        EXPECT_EQ(path.value(), expected);
    }
}

TEST(ConfinedPath, RefusesWhatLeavesTheFolder)
{
    for (const char* relative : {"", ".", "/etc", "\\etc", "..", "a/../../b", "a\\..", "C:\\x", "C:x",
                                 "\\\\server\\share\\x", "//server/share", "a/b:stream"}) {
        const auto path = confinedPath("/ws", relative);
        ASSERT_FALSE(path.ok()) << relative;
        EXPECT_EQ(path.error(), "Niepoprawna ścieżka pliku");
    }
    EXPECT_FALSE(confinedPath("/ws", std::string_view("a\0b", 3)).ok());
}

TEST(ConfinedPath, NameIsExactlyOnePiece)
{
    EXPECT_EQ(confinedName("/ws/OF-1", "wałek.pdf").value(), "/ws/OF-1/wałek.pdf");
    for (const char* name : {"a/b.pdf", "a\\b.pdf", "./a.pdf", "a.pdf/", "..", ""})
        EXPECT_FALSE(confinedName("/ws", name).ok()) << name;
}

} // namespace
} // namespace wycenix
