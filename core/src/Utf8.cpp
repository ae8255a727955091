/*
 * Validates, repairs and trims UTF-8 text, each by stepping through the bytes with decodeAt. A
 * decoded character moves the position on by its length. At a malformed byte isValidUtf8 gives up,
 * while toValidUtf8 writes U+FFFD and trimUnicodeWhitespace keeps the byte as content, both moving
 * on by one byte.
 */
#include "wycenix/core/Utf8.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace wycenix {
namespace {

struct DecodedChar {
    char32_t codePoint;
    std::size_t length;
};

// The character starting at `at`, or nullopt when the bytes there are no well-formed UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
std::optional<DecodedChar> decodeAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // `at` must be below text.size(); the callers' loop conditions see to that.
    const std::uint8_t lead = byte(at);
    if (lead < 0x80)
        return DecodedChar{lead, 1};
    std::size_t length = 0;
    char32_t codePoint = 0;
    // The smallest code point that needs this length. C0 80 decodes to 0, below 0x80, and is
    // therefore refused as overlong.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // Checked before the loop, so a character cut off at the end of the text is refused without
    // reading past it.
    if (at + length > text.size())
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return std::nullopt;
        // Each continuation byte adds six bits: for C5 82 the lead gives 5, and (5 << 6) | 2 is
        // 0x142, "ł".
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return std::nullopt;
    return DecodedChar{codePoint, length};
}

bool isUnicodeWhitespace(char32_t c)
{
    // U+200B and U+FEFF are not in this set, so a leading byte order mark survives trimming as
    // content.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

} // namespace

bool isValidUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        // Documents are mostly ASCII: runs of it are passed over eight bytes at a time.
        std::uint64_t eight = 0;
        if (at + sizeof eight <= text.size()) {
            std::memcpy(&eight, text.data() + at, sizeof eight);
            // A set top bit marks a non-ASCII byte. The mask is the same in all eight bytes, so
            // byte order does not matter. A mixed block has just one character decoded below
            // before the next block is tried.
            if ((eight & 0x8080808080808080ULL) == 0) {
                at += sizeof eight;
                continue;
            }
        }
        const auto decoded = decodeAt(text, at);
        if (!decoded)
            return false;
        at += decoded->length;
    }
    return true;
}

std::string toValidUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        if (const auto decoded = decodeAt(bytes, at)) {
            out.append(bytes.substr(at, decoded->length));
            at += decoded->length;
        } else {
            out.append("\xEF\xBF\xBD");
            // Skipping only one byte keeps a valid character that follows a broken one: E2 82 41
            // becomes two U+FFFD and "A".
            ++at;
        }
    }
    return out;
}

std::string trimUnicodeWhitespace(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = 0; // one past the last character that is not white space
    bool seenContent = false;
    for (std::size_t at = 0; at < text.size();) {
        const auto decoded = decodeAt(text, at);
        const std::size_t length = decoded ? decoded->length : 1;
        // `end` moves only on content, so inner white space stays: " a b " gives begin 1 and end
        // 4, hence "a b".
        if (!decoded || !isUnicodeWhitespace(decoded->codePoint)) {
            if (!seenContent)
                begin = at;
            seenContent = true;
            end = at + length;
        }
        at += length;
    }
    return seenContent ? std::string(text.substr(begin, end - begin)) : std::string();
}

} // namespace wycenix
