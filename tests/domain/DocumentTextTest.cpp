/*
 * Checks that JSON is written the way JavaScript's JSON.stringify writes it, first for single
 * numbers and then for a whole document indented by two spaces. The comparison is on exact text,
 * so key order, escapes and number notation all matter.
 */
#include "wycenix/domain/DocumentText.h"

#include <gtest/gtest.h>
#include <limits>

using wycenix::formatJsonNumber;
using wycenix::Json;
using wycenix::toDocumentText;

TEST(DocumentText, NumbersAsJavaScriptWritesThem)
{
    // The rows sit on both sides of the switch to exponents: 1e21 and 1e-7 use one, while
    // 123456789012345680000 and 0.000001 are written out. Negative zero loses its sign, and values
    // JSON cannot express become null.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {25.0, "25"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {4.3, "4.3"},
        {-1234.5, "-1234.5"},
        {1e21, "1e+21"},
        {123456789012345680000.0, "123456789012345680000"},
        {1e-7, "1e-7"},
        {0.000001, "0.000001"},
        {1.5e-10, "1.5e-10"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatJsonNumber(c.value), c.text) << c.text;
}

TEST(DocumentText, PrettyPrintsLikeJsonStringifyWithTwoSpaces)
{
    Json doc = Json::object();
    // Adding zeta before alpha shows that keys keep the order of insertion and are not sorted.
    doc["zeta"] = 1.0;
    doc["alpha"] = Json::array({1, "a\"b\n\x01", nullptr});
    doc["empty"] = Json::object();
    doc["none"] = Json::array();
    // Letters outside ASCII and the slash must come through unescaped.
    doc["nested"] = {{"ok", true}, {"ł", "zł/€"}};
    EXPECT_EQ(toDocumentText(doc), "{\n"
                                   "  \"zeta\": 1,\n"
                                   "  \"alpha\": [\n"
                                   "    1,\n"
                                   "    \"a\\\"b\\n\\u0001\",\n"
                                   "    null\n"
                                   "  ],\n"
                                   "  \"empty\": {},\n"
                                   "  \"none\": [],\n"
                                   "  \"nested\": {\n"
                                   "    \"ok\": true,\n"
                                   "    \"ł\": \"zł/€\"\n"
                                   "  }\n"
                                   "}");
}
