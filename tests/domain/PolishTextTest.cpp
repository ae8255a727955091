/*
 * Checks the ordering and lowercasing of Polish text. PolishLess sorts with the same alphabet that
 * comparePolish() reports by sign, and lowerPolish() prepares text for search.
 */
#include "wycenix/domain/PolishText.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace wycenix;

TEST(ComparePolish, PolishAlphabetOrderNotByteOrder)
{
    // Case is mixed so that it cannot decide the order: "źródło" belongs between "Zakład" and
    // "Żuraw".
    std::vector<std::string> names = {"Żuraw", "b", "Łódź", "M", "ą", "Zakład", "L", "a", "ć", "c", "źródło"};
    std::sort(names.begin(), names.end(), PolishLess());
    const std::vector<std::string> expected = {"a",    "ą", "b",      "c",      "ć",    "L",
                                               "Łódź", "M", "Zakład", "źródło", "Żuraw"};
    EXPECT_EQ(names, expected);
}

TEST(ComparePolish, SignOfTheComparison)
{
    EXPECT_LT(comparePolish("ą", "b"), 0);
    EXPECT_GT(comparePolish("ś", "s"), 0);
    EXPECT_EQ(comparePolish("Oferta", "Oferta"), 0);
    // Case decides only between otherwise equal letters, with the small one first.
    EXPECT_LT(comparePolish("a", "A"), 0);
    // Digits compare as text: 10_x before 2_y.
    EXPECT_LT(comparePolish("10_x", "2_y"), 0);
}

TEST(LowerPolish, LowersPolishLettersForSearch)
{
    EXPECT_EQ(lowerPolish("ŁÓDŹ Żółć ĘĄŚŃĆ"), "łódź żółć ęąśńć");
    EXPECT_EQ(lowerPolish("OF-2025-0001"), "of-2025-0001");
    EXPECT_EQ(lowerPolish(""), "");
}
