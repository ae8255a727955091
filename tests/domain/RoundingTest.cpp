/*
 * Pins down two rounding functions at halves, at products that binary fractions leave just under a
 * half, and at values that can't be scaled.
 */
#include "wycenix/domain/Rounding.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace wycenix;

TEST(Rounding, HalvesGoUpWithoutCorrectingTheProduct)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(roundTo(1.005), 1);      // 100.49999999999999 before rounding
    EXPECT_EQ(roundTo(1.125), 1.13);   // an exact half goes up
    EXPECT_EQ(roundTo(-1.125), -1.12); // towards +∞
    EXPECT_EQ(roundTo(5.346000000000001), 5.35);
    EXPECT_EQ(roundTo(0.29700000000000004, 3), 0.297);
    // Scaled by 100 this stays just under one half, so it goes to 0 and not to 0.01.
    EXPECT_EQ(roundTo(0.0049999999999999992, 2), 0);
    EXPECT_EQ(roundTo(nan), 0);
    EXPECT_EQ(roundTo(inf), 0);
    EXPECT_EQ(roundTo(-inf), 0);
    EXPECT_EQ(roundTo(1e307), 1e307); // too large to scale, already whole

    EXPECT_EQ(round3(8.1535), 8.153); // 8153.499999999999 before rounding
    EXPECT_EQ(round3(0.0125), 0.013);
    EXPECT_EQ(round3(-0.0125), -0.012);
    // Unlike roundTo, round3 passes infinity and NaN through.
    EXPECT_EQ(round3(inf), inf);
    EXPECT_TRUE(std::isnan(round3(nan)));
}
