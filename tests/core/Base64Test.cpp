/*
 * Pins the Base64 codec in both directions on fixed pairs, and the exact text the decoder returns
 * for malformed input.
 */
#include "wycenix/core/Base64.h"

#include <gtest/gtest.h>

namespace wycenix {
namespace {

TEST(Base64, RoundTripsEveryPaddingLength)
{
    // Lengths 0 to 6 cover the remainders modulo 3, so results end in no, two or one padding
    // characters. The last pair holds a NUL, so its length 4 is given explicitly.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\x00\xff\xfe\x80", 4), "AP/+gA=="},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(encodeBase64(bytes), text);
        const auto decoded = decodeBase64(text);
        ASSERT_TRUE(decoded.ok()) << text << ": " << decoded.error();
        EXPECT_EQ(decoded.value(), bytes);
    }
}

TEST(Base64, DescribesTheFirstDefect)
{
    // Symbols are told as byte codes and offsets count from 0. In "QR==" R stands for 17, binary
    // 010001; only its top two bits complete the single byte, and the leftover 0001 must be zero.
    const std::pair<const char*, const char*> cases[] = {
        {"QUJ*", "Invalid symbol 42, offset 3."},
        {"QU J", "Invalid symbol 32, offset 2."},
        {"QUJDR", "Invalid input length."},
        {"QUJDRA==A", "Invalid symbol 61, offset 6."}, // data after the padding
        {"QUI", "Invalid padding"},                    // padding required
        {"QQ=", "Invalid padding"},
        {"QUJD====", "Invalid padding"},
        {"QUI==", "Invalid padding"},
        {"QR==", "Invalid last symbol 82, offset 1."}, // unused bits set
        {"QUJ=", "Invalid last symbol 74, offset 2."},
    };
    for (const auto& [text, description] : cases) {
        const auto decoded = decodeBase64(text);
        ASSERT_FALSE(decoded.ok()) << text;
        EXPECT_EQ(decoded.error(), description) << text;
    }
}

} // namespace
} // namespace wycenix
