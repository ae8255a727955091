/*
 * Pins the rules by which a relative path or a single name is accepted as staying inside its
 * folder, with both slash and backslash as separators.
 */
#include "wycenix/core/ConfinedPath.h"

#include <gtest/gtest.h>

namespace wycenix {
namespace {

TEST(ConfinedPath, SplitsRelativePiecesAtEitherSeparator)
{
    using Pieces = std::vector<std::string>;
    // Empty and "." pieces are dropped, while "..a" is an ordinary name: only a piece that is
    // exactly ".." means the parent.
    const std::pair<const char*, Pieces> cases[] = {
        {"OF-2025-0001", {"OF-2025-0001"}},
        {"_production/ZP-2025-0001", {"_production", "ZP-2025-0001"}},
        {"_production\\ZP-2025-0001", {"_production", "ZP-2025-0001"}},
        {"a/./b/", {"a", "b"}},
        {"..a", {"..a"}},
    };
    for (const auto& [relative, expected] : cases) {
        const auto pieces = confinedPieces(relative);
        ASSERT_TRUE(pieces.ok()) << relative;
        EXPECT_EQ(pieces.value(), expected);
    }
}

TEST(ConfinedPath, RefusesWhatLeavesTheFolder)
{
    for (const char* relative : {"", ".", "/etc", "\\etc", "..", "a/../../b", "a\\..", "C:\\x", "C:x",
                                 "\\\\server\\share\\x", "//server/share", "a/b:stream"}) {
        const auto pieces = confinedPieces(relative);
        ASSERT_FALSE(pieces.ok()) << relative;
        EXPECT_EQ(pieces.error(), "Niepoprawna ścieżka pliku");
    }
    // The explicit length keeps the NUL in the view; without it the text would end at "a", an
    // acceptable name.
    EXPECT_FALSE(confinedPieces(std::string_view("a\0b", 3)).ok());
}

TEST(ConfinedPath, NameIsExactlyOnePiece)
{
    // "./a.pdf" and "a.pdf/" fail here although splitting drops such empty and "." pieces.
    EXPECT_EQ(confinedName("wałek.pdf").value(), "wałek.pdf");
    for (const char* name : {"a/b.pdf", "a\\b.pdf", "./a.pdf", "a.pdf/", "..", ""})
        EXPECT_FALSE(confinedName(name).ok()) << name;
}

} // namespace
} // namespace wycenix
