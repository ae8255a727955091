/*
 * Encodes bytes as padded Base64 and decodes it strictly. Both directions rest on kAlphabet;
 * kSymbolValues is its inverse, computed at compile time. The decoder checks symbols, length,
 * padding and spare bits in that order before it produces a byte, so a given byte string has a
 * single accepted spelling.
 */
#include "wycenix/core/Base64.h"

#include <array>
#include <cstdint>

namespace wycenix {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kNotInAlphabet = -1;

constexpr std::array<int, 256> makeSymbolValues()
{
    std::array<int, 256> values{};
    values.fill(kNotInAlphabet);
    // Stops at 64 to leave out the literal's terminating zero.
    for (int i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(kAlphabet[i])] = i;
    return values;
}
constexpr std::array<int, 256> kSymbolValues = makeSymbolValues();

int symbolValue(char c)
{
    // The cast matters where char is signed: a byte from 0x80 up would otherwise give a negative
    // index.
    return kSymbolValues[static_cast<unsigned char>(c)];
}

Error invalidSymbol(char c, std::size_t offset)
{
    return Error{"Invalid symbol " + std::to_string(static_cast<unsigned char>(c)) + ", offset " +
                 std::to_string(offset) + "."};
}

} // namespace

std::string encodeBase64(std::string_view bytes)
{
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 symbols.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t at = 0;
    for (; at + 3 <= bytes.size(); at += 3) {
        const std::uint32_t group = static_cast<std::uint8_t>(bytes[at]) << 16 |
                                    static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
                                    static_cast<std::uint8_t>(bytes[at + 2]);
        out += kAlphabet[group >> 18 & 63];
        out += kAlphabet[group >> 12 & 63];
        out += kAlphabet[group >> 6 & 63];
        out += kAlphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - at;
    if (rest > 0) {
        // The missing bytes count as zero bits. "Hi" (0x48 0x69) splits into 18, 6 and 36, giving
        // "SGk="; "H" alone gives "SA==".
        std::uint32_t group = static_cast<std::uint8_t>(bytes[at]) << 16;
        if (rest == 2)
            group |= static_cast<std::uint8_t>(bytes[at + 1]) << 8;
        out += kAlphabet[group >> 18 & 63];
        out += kAlphabet[group >> 12 & 63];
        out += rest == 2 ? kAlphabet[group >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

Result<std::string> decodeBase64(std::string_view text)
{
    std::size_t dataEnd = 0;
    while (dataEnd < text.size() && text[dataEnd] != '=') {
        if (symbolValue(text[dataEnd]) == kNotInAlphabet)
            return invalidSymbol(text[dataEnd], dataEnd);
        ++dataEnd;
    }
    // With "SGk=A" the error names the "=" (61) at offset 3, not the "A".
    for (std::size_t at = dataEnd; at < text.size(); ++at) {
        if (text[at] == '=')
            continue;
        // Data after padding makes the padding the misplaced symbol.
        return symbolValue(text[at]) == kNotInAlphabet ? invalidSymbol(text[at], at)
                                                       : invalidSymbol('=', dataEnd);
    }

    const std::size_t symbolsInLastGroup = dataEnd % 4;
    // A lone symbol carries 6 bits, too few for a byte, so no padding could complete it.
    if (symbolsInLastGroup == 1)
        return Error{"Invalid input length."};
    const std::size_t padding = text.size() - dataEnd;
    // Padding is mandatory: "SGk" has three symbols in its last group and is refused without its
    // one "=".
    const std::size_t expectedPadding = symbolsInLastGroup == 0 ? 0 : 4 - symbolsInLastGroup;
    if (padding != expectedPadding)
        return Error{"Invalid padding"};
    if (symbolsInLastGroup > 0) {
        // Two symbols hold 12 bits for one byte, leaving 4 spare; three hold 18 for two bytes,
        // leaving 2. Spare bits must be zero: "SGl=" ends in 37, whose lowest bit is set, and is
        // refused.
        const int unusedBitsMask = symbolsInLastGroup == 2 ? 0x0F : 0x03;
        if (symbolValue(text[dataEnd - 1]) & unusedBitsMask)
            return Error{"Invalid last symbol " +
                         std::to_string(static_cast<unsigned char>(text[dataEnd - 1])) + ", offset " +
                         std::to_string(dataEnd - 1) + "."};
    }

    std::string bytes;
    bytes.reserve(dataEnd / 4 * 3 + 2);
    std::uint32_t group = 0;
    int bits = 0;
    for (std::size_t at = 0; at < dataEnd; ++at) {
        // Old bits may shift out at the top; only the lowest `bits` bits are still waiting to be
        // written.
        group = group << 6 | static_cast<std::uint32_t>(symbolValue(text[at]));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>(group >> bits & 0xFF);
        }
    }
    return bytes;
}

} // namespace wycenix
