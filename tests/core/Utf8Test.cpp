/*
 * Checks UTF-8 validation, the replacement of malformed bytes and the trimming of Unicode white
 * space, with bytes written as escapes where they matter.
 */
#include "wycenix/core/Utf8.h"

#include <gtest/gtest.h>

namespace wycenix {
namespace {

TEST(Utf8, ValidatesAndReplacesMalformedSequences)
{
    EXPECT_TRUE(isValidUtf8("wałek 😀"));
    EXPECT_FALSE(isValidUtf8("a\xC3"));            // cut short
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));         // overlong "/"
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));     // surrogate
    EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80")); // past U+10FFFF
    // The literal is split because "e" is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(toValidUtf8("wa\xB3"
                          "ek"),
              "wa\xEF\xBF\xBD"
              "ek");
    EXPECT_EQ(toValidUtf8("ł"), "ł");
}

TEST(Utf8, TrimsUnicodeWhiteSpaceAtBothEnds)
{
    EXPECT_EQ(trimUnicodeWhitespace("  C:\\ws\r\n"), "C:\\ws");
    EXPECT_EQ(trimUnicodeWhitespace("\xC2\xA0/mnt/a b\xE2\x80\xA8\xE3\x80\x80"), "/mnt/a b");
    EXPECT_EQ(trimUnicodeWhitespace(" \t\n "), "");
    EXPECT_EQ(trimUnicodeWhitespace(""), "");
}

} // namespace
} // namespace wycenix
