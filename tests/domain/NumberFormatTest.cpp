/*
 * Checks digit grouping on its own and then the number formatter, whose results show the same
 * grouping along with rounding and a decimal comma.
 */
#include "wycenix/domain/NumberFormat.h"

#include <gtest/gtest.h>
#include <limits>

using namespace wycenix;

namespace {
// Displayed numbers use U+00A0 between digit groups; spelled out here so a plain space fails.
const std::string nb = "\u00A0";
} // namespace

// Groups are counted from the end, so the first may be shorter, and a length divisible by three
// gets no leading separator: "123456" becomes 123 and 456.
TEST(GroupDigits, NoBreakSpaceBeforeEveryGroupOfThreeFromTheEnd)
{
    const struct {
        const char* digits;
        std::string grouped;
    } cases[] = {
        {"", ""},
        {"1", "1"},
        {"123", "123"},
        {"1234", "1" + nb + "234"},
        {"12345", "12" + nb + "345"},
        {"123456", "123" + nb + "456"},
        {"1234567", "1" + nb + "234" + nb + "567"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(groupDigits(c.digits), c.grouped) << c.digits;
}

TEST(FormatNumber, PolishDecimalCommaTrailingZerosDroppedFourDigitsGrouped)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int maxDecimals;
        std::string text;
    } cases[] = {
        {0.1 + 0.2, 2, "0,3"},
        {1000, 2, "1" + nb + "000"},
        {2.005, 1, "2"},
        {2.5, 2, "2,5"},
        {3, 2, "3"},
        {1234567.891, 2, "1" + nb + "234" + nb + "567,89"},
        {-1234.5, 2, "-1" + nb + "234,5"},
        {0.125, 2, "0,13"}, // halves away from zero, not to even
        {2.5, 0, "3"},
        {12.3456, 3, "12,346"},
        {nan, 2, "0"},
        {inf, 2, "0"},
        {-inf, 1, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.maxDecimals), c.text) << c.value << " max " << c.maxDecimals;
    // Without a limit, two decimals apply.
    EXPECT_EQ(formatNumber(1.236), "1,24");
}
