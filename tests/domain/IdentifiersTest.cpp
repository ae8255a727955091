/*
 * Checks generated ids and UTC timestamps against fixed time and random sources, which make both
 * exactly repeatable.
 */
#include "wycenix/domain/Identifiers.h"

#include <gtest/gtest.h>

using namespace wycenix;

TEST(Identifiers, TimeInBase36ThenSixRandomDigitsUpperCase)
{
    // 1718012345678 ms is "lx8s6xxq" in base 36; 0.5 is "0.i" in base 36.
    EXPECT_EQ(newId(Sources::fixed(1718012345678, 0.5)), "LX8S6XXQI");
    const std::string id = newId(Sources::fixed(1718012345678, 0.123456789));
    EXPECT_EQ(id.size(), 14u);
    EXPECT_EQ(id.substr(0, 8), "LX8S6XXQ");
    // The later millisecond must sort higher although its random part is lower, since the time
    // prefix is compared first.
    EXPECT_LT(newId(Sources::fixed(1718012345678, 0.99)), newId(Sources::fixed(1718012345679, 0.01)));
}

TEST(Identifiers, IsoTimestampsInUtcWithMilliseconds)
{
    EXPECT_EQ(nowIso(Sources::fixed(0)), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(isoFromMs(1735689599999), "2024-12-31T23:59:59.999Z");
    // One millisecond before the epoch needs rounding down to the previous second, giving 59.999
    // and not a negative fraction.
    EXPECT_EQ(isoFromMs(-1), "1969-12-31T23:59:59.999Z");
}
