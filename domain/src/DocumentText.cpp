/*
 * Writes a JSON tree as indented text in the layout of JavaScript's JSON.stringify with an indent
 * of two. One recursive function walks the tree and appends to a single string, handing strings to
 * the escaping helper and floating-point values to the number formatter. That formatter follows
 * JavaScript's rules for when to use an exponent, so the same value gives the same characters in
 * both languages.
 */
#include "wycenix/domain/DocumentText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace wycenix {
namespace {

// Escapes quotes, backslashes and control characters. Bytes from 0x80 up are copied as they are,
// so UTF-8 text such as Polish letters stays readable.
void appendEscaped(std::string& out, const std::string& text)
{
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Without the cast, UTF-8 bytes would be negative where char is signed and would be
            // taken for control characters. The escape takes six characters and a terminator,
            // which fit in the buffer.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void appendIndent(std::string& out, int depth)
{
    out += '\n';
    // Two spaces for each level; the line break comes first, so the text ends without one.
    out.append(static_cast<size_t>(depth) * 2, ' ');
}

// The caller has already placed the cursor, so a value writes no indent before itself. Members sit
// one level deeper, and the closing bracket returns to the level of the value.
void appendValue(std::string& out, const Json& value, int depth)
{
    switch (value.type()) {
    case Json::value_t::object: {
        if (value.empty()) {
            out += "{}";
            return;
        }
        out += '{';
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            // The comma is written before each member except the first, which leaves none after
            // the last.
            if (!first)
                out += ',';
            first = false;
            appendIndent(out, depth + 1);
            appendEscaped(out, key);
            out += ": ";
            appendValue(out, member, depth + 1);
        }
        appendIndent(out, depth);
        out += '}';
        return;
    }
    case Json::value_t::array: {
        if (value.empty()) {
            out += "[]";
            return;
        }
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first)
                out += ',';
            first = false;
            appendIndent(out, depth + 1);
            appendValue(out, element, depth + 1);
        }
        appendIndent(out, depth);
        out += ']';
        return;
    }
    case Json::value_t::string:
        appendEscaped(out, value.get_ref<const std::string&>());
        return;
    case Json::value_t::boolean:
        out += value.get<bool>() ? "true" : "false";
        return;
    // Integers are printed from their own 64-bit types; passing them through double would lose
    // digits above 2^53.
    case Json::value_t::number_integer:
        out += std::to_string(value.get<std::int64_t>());
        return;
    case Json::value_t::number_unsigned:
        out += std::to_string(value.get<std::uint64_t>());
        return;
    case Json::value_t::number_float:
        out += formatJsonNumber(value.get<double>());
        return;
    case Json::value_t::null:
    case Json::value_t::discarded:
    case Json::value_t::binary:
        out += "null";
        return;
    }
}

} // namespace

std::string formatJsonNumber(double value)
{
    if (!std::isfinite(value))
        return "null";
    if (value == 0)
        return "0"; // JSON.stringify(-0) is "0" as well
    std::string out = value < 0 ? "-" : "";
    // Shortest round-trip digits in scientific form: d[.ddd]e±XX.
    char buffer[64];
    // The sign is already in the output, so the digits are taken from the absolute value.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string scientific(buffer, result.ptr);
    const auto e = scientific.find('e');
    std::string digits = scientific.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const int k = static_cast<int>(digits.size());
    // For 1234.5 the scientific form is "1.2345e+03", so the digits are "12345", k is 5 and n is
    // 4, the place of the decimal point.
    const int n = std::atoi(scientific.c_str() + e + 1) + 1; // value = 0.digits × 10^n
    // Whole numbers are padded with zeros up to 21 digits: 1e20 is written out in full, 1e21
    // becomes "1e+21".
    if (k <= n && n <= 21) {
        out += digits;
        out.append(static_cast<size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, static_cast<size_t>(n));
        out += '.';
        out += digits.substr(static_cast<size_t>(n));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        // With one digit before the point the exponent is n - 1, printed with its sign and no
        // leading zero, as in "1.5e-7".
        out += 'e';
        out += n - 1 >= 0 ? '+' : '-';
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

std::string toDocumentText(const Json& value)
{
    std::string out;
    appendValue(out, value, 0);
    return out;
}

} // namespace wycenix
