/*
 * Checks how the next document number follows from the existing ones, and how the current year
 * follows from the local time zone.
 */
#include "wycenix/domain/Numbering.h"

#include "ScopedTimeZone.h"

#include <gtest/gtest.h>

using namespace wycenix;

// The result is the highest matching sequence plus one, so gaps stay unfilled: 3, 12 and 11 give
// 13. Four digits is a minimum width, hence 10000 after 9999. Entries with another prefix, case or
// year, or with stray characters, are ignored. The last row exceeds 64 bits and must still count
// up without wrapping.
TEST(Numbering, NextNumberOfTheYear)
{
    const struct {
        const char* prefix;
        std::vector<std::string> existing;
        int year;
        const char* expected;
    } cases[] = {
        {"OF", {"OF-2025-0007", "OF-2024-0099"}, 2025, "OF-2025-0008"},
        {"OF", {"OF-2025-0007", "OF-2024-0099"}, 2026, "OF-2026-0001"},
        {"OF", {}, 2025, "OF-2025-0001"},
        {"OF", {"OF-2025-9999"}, 2025, "OF-2025-10000"},
        {"OF", {"OF-2025-0003", "OF-2025-12", "OF-2025-0011"}, 2025, "OF-2025-0013"},
        {"OF",
         {"ZP-2025-0040", "of-2025-0050", "OF-2025-", "OF-2025-0x1", "OF-2025-0002 ", " OF-2025-0003"},
         2025,
         "OF-2025-0001"},
        {"ZP", {"ZP-2024-0042", "ZP-2025-7a", "zp-2025-0003", "ZP-2025-0041"}, 2025, "ZP-2025-0042"},
        {"ZP", {"ZP-2024-0042"}, 2025, "ZP-2025-0001"},
        {"ZP", {"ZP-2025-000000000000000000000099999999999999999999"}, 2025, "ZP-2025-100000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextNumber(c.prefix, c.existing, c.year), c.expected) << c.expected;
}

TEST(Numbering, LocalYearFollowsTheWorkstationClock)
{
    // 2025-12-31T23:30:00Z is already 2026 in Warsaw and still 2025 in New York.
    {
        // The inner braces end this object's life before the New York one is created.
        ScopedTimeZone zone("Europe/Warsaw");
        EXPECT_EQ(localYear(1767223800000), 2026);
    }
    ScopedTimeZone zone("America/New_York");
    EXPECT_EQ(localYear(1767223800000), 2025);
}
