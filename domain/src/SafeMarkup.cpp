/*
 * Rebuilds HTML so that only a short list of formatting elements and checked links remain.
 * sanitizeMarkup walks the input once, splitting it into text, comments, declarations and tags,
 * and passes what it keeps to MarkupWriter. The writer creates its tags anew, so no attribute but
 * a checked link address gets through. Text and addresses are decoded first and then escaped
 * again, so markup characters in them cannot turn into tags.
 */
#include "wycenix/domain/SafeMarkup.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace wycenix {

namespace {

// The names are written to the output as they stand here. Elements in neither this list nor the
// next lose their tags but keep their content: "<div>x</div>" gives "x".
constexpr std::array<std::string_view, 10> kKeptElements{"a",  "b", "strong", "i",  "em",
                                                         "br", "p", "ul",     "ol", "li"};

// Elements whose content is code, a document of its own or form data, not text to read.
constexpr std::array<std::string_view, 16> kElementsDroppedWithContent{
    "script", "style", "iframe", "object", "embed",   "template", "noscript", "textarea",
    "title",  "svg",   "math",   "select", "noembed", "noframes", "xmp",      "head"};

// Lower case, because the scheme is lowered before it is looked up.
constexpr std::array<std::string_view, 3> kLinkSchemes{"http", "https", "mailto"};

// Names match by exact case. The colon, tab and line break entries are here because browsers
// decode them inside an address, where they could otherwise hide its scheme from the check.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kNamedEntities{{
    {"amp", "&"},
    {"lt", "<"},
    {"gt", ">"},
    {"quot", "\""},
    {"apos", "'"},
    {"nbsp", "\xC2\xA0"},
    {"colon", ":"},
    {"Tab", "\t"},
    {"NewLine", "\n"},
}};

template <std::size_t N> bool contains(const std::array<std::string_view, N>& list, std::string_view name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
// The blanks HTML recognizes between attributes; the vertical tab is not among them.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Changes ASCII letters only, so the bytes of multi-byte UTF-8 characters pass through untouched.
std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return lowerAscii(c); });
    return lower;
}

// Zero, surrogates and values above 0x10FFFF become U+FFFD, which keeps the output valid UTF-8.
// For example, 0xA0 takes the two-byte branch: 0xC0 | 2 and 0x80 | 0x20 give C2 A0.
void appendUtf8(std::string& out, char32_t code)
{
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A character reference at `at` ("&#106;", "&#x6A;", "&amp;"): appends what it stands for and
// answers where it ends; nothing when there is none.
std::optional<std::size_t> decodeReference(std::string_view text, std::size_t at, std::string& out)
{
    std::size_t pos = at + 1;
    if (pos < text.size() && text[pos] == '#') {
        ++pos;
        const bool hex = pos < text.size() && (text[pos] == 'x' || text[pos] == 'X');
        if (hex)
            ++pos;
        const std::size_t digitsStart = pos;
        char32_t code = 0;
        for (; pos < text.size(); ++pos) {
            const char c = lowerAscii(text[pos]);
            int digit = -1;
            if (isDigit(c))
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            if (digit < 0)
                break;
            // Capping at 0x110000, one above the largest code point, keeps a long run of digits
            // from wrapping round to an ordinary character. appendUtf8 then turns the capped value
            // into U+FFFD.
            code = std::min<char32_t>(code * (hex ? 16 : 10) + static_cast<char32_t>(digit), 0x110000);
        }
        // "&#;" and "&#x;" have no digits and stay plain text. Nothing may be appended before a
        // return without a value, since the caller then copies the characters itself.
        if (pos == digitsStart)
            return std::nullopt;
        appendUtf8(out, code);
        // The semicolon is optional after a number, so "&#106" is decoded as well.
        return pos < text.size() && text[pos] == ';' ? pos + 1 : pos;
    }
    const std::size_t nameStart = pos;
    while (pos < text.size() && isAlpha(text[pos]))
        ++pos;
    // A named reference does need its semicolon: "&amp" without one stays as text.
    if (pos >= text.size() || text[pos] != ';')
        return std::nullopt;
    const std::string_view name = text.substr(nameStart, pos - nameStart);
    for (const auto& [entity, replacement] : kNamedEntities) {
        if (entity == name) {
            out += replacement;
            return pos + 1;
        }
    }
    return std::nullopt;
}

// Decodes one level only, as reading goes on after the reference: "&amp;lt;" becomes "&lt;" and
// not "<".
std::string decodeReferences(std::string_view text)
{
    std::string decoded;
    for (std::size_t pos = 0; pos < text.size();) {
        if (text[pos] == '&') {
            if (const auto end = decodeReference(text, pos, decoded)) {
                pos = *end;
                continue;
            }
        }
        decoded += text[pos++];
    }
    return decoded;
}

// Serves both text and the href value. The double quote is escaped for the latter; the single
// quote needs no escape because the writer puts href in double quotes.
void appendEscaped(std::string& out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

// The link's address as browsers read it (references decoded, outer blanks and inner tabs and
// line breaks removed), when its scheme is one the opener may hand to the system.
std::optional<std::string> safeLinkAddress(std::string_view raw)
{
    std::string address;
    // Decoding has to come before the removal and the scheme check, so that a tab or colon written
    // as a reference is treated like a literal one.
    for (const char c : decodeReferences(raw)) {
        if (c != '\t' && c != '\n' && c != '\r')
            address += c;
    }
    // Without the cast, bytes of non-ASCII characters would be negative where char is signed and
    // would count as blanks.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    address.erase(address.begin(), std::find_if_not(address.begin(), address.end(), blank));
    address.erase(std::find_if_not(address.rbegin(), address.rend(), blank).base(), address.end());
    const std::size_t colon = address.find_first_of(":/?#");
    if (colon == std::string::npos || colon == 0 || address[colon] != ':')
        return std::nullopt;
    if (!contains(kLinkSchemes, lowerAscii(std::string_view(address).substr(0, colon))))
        return std::nullopt;
    return address;
}

// One tag as read from the input. The name is lower case, and href holds the raw value with its
// references not yet decoded.
struct Tag {
    std::string name;
    bool closing = false;
    std::optional<std::string> href;
    std::size_t end = 0;     // just past the tag; the input's end for an unterminated one
    bool terminated = false; // an unterminated tag at the end of the input is dropped
};

// The tag starting at `at` ('<'); nothing when the '<' starts no tag and is plain text.
std::optional<Tag> readTag(std::string_view html, std::size_t at)
{
    Tag tag;
    std::size_t pos = at + 1;
    if (pos < html.size() && html[pos] == '/') {
        tag.closing = true;
        ++pos;
    }
    // Without a letter here, as in "a < b", "<3" or "</>", there is no tag.
    if (pos >= html.size() || !isAlpha(html[pos]))
        return std::nullopt;
    const std::size_t nameStart = pos;
    // The name runs to a blank, slash or ">", so "<b<i>" has the name "b<i", which is on no list
    // and is dropped.
    while (pos < html.size() && !isSpace(html[pos]) && html[pos] != '/' && html[pos] != '>')
        ++pos;
    tag.name = lowerAscii(html.substr(nameStart, pos - nameStart));
    while (pos < html.size()) {
        if (isSpace(html[pos]) || html[pos] == '/') {
            ++pos;
            continue;
        }
        if (html[pos] == '>') {
            tag.end = pos + 1;
            tag.terminated = true;
            return tag;
        }
        // A stray "=" gives an empty attribute name but is consumed as the start of a value below,
        // so each pass moves forward.
        const std::size_t attributeStart = pos;
        while (pos < html.size() && !isSpace(html[pos]) && html[pos] != '/' && html[pos] != '>' &&
               html[pos] != '=')
            ++pos;
        const std::string attribute = lowerAscii(html.substr(attributeStart, pos - attributeStart));
        while (pos < html.size() && isSpace(html[pos]))
            ++pos;
        std::string_view value;
        if (pos < html.size() && html[pos] == '=') {
            ++pos;
            while (pos < html.size() && isSpace(html[pos]))
                ++pos;
            if (pos < html.size() && (html[pos] == '"' || html[pos] == '\'')) {
                // A quoted value may contain ">", so the tag's end cannot be found by a plain
                // search for that character. When the closing quote is missing, the rest of the
                // input belongs to this unterminated tag.
                const std::size_t close = html.find(html[pos], pos + 1);
                if (close == std::string_view::npos)
                    break;
                value = html.substr(pos + 1, close - pos - 1);
                pos = close + 1;
            } else {
                const std::size_t valueStart = pos;
                while (pos < html.size() && !isSpace(html[pos]) && html[pos] != '>')
                    ++pos;
                value = html.substr(valueStart, pos - valueStart);
            }
        }
        // The first href wins, as in browsers; a repeated one is ignored.
        if (attribute == "href" && !tag.href)
            tag.href = std::string(value);
    }
    tag.end = html.size();
    return tag;
}

// Only the text is lowered, so the needle must already be lower case. The length test also covers
// a needle longer than the remaining text.
std::size_t findCaseless(std::string_view text, std::string_view needle, std::size_t from)
{
    for (std::size_t pos = from; pos + needle.size() <= text.size(); ++pos) {
        if (lowerAscii(text.substr(pos, needle.size())) == needle)
            return pos;
    }
    return std::string_view::npos;
}

// Where the content of a dropped element ends: past its closing tag, or the input's end.
std::size_t skipElementContent(std::string_view html, const std::string& name, std::size_t from)
{
    const std::size_t close = findCaseless(html, "</" + name, from);
    if (close == std::string_view::npos)
        return html.size();
    const std::size_t end = html.find('>', close);
    return end == std::string_view::npos ? html.size() : end + 1;
}

// Collects the output and keeps a stack of the elements written but not yet closed. Every opening
// tag except br goes on the stack, which lets close() write end tags in the proper nesting.
class MarkupWriter {
public:
    void text(std::string_view raw) { appendEscaped(m_out, decodeReferences(raw)); }

    // Expects a name from kKeptElements, since it is written without escaping.
    void open(const Tag& tag)
    {
        if (tag.name == "br") {
            m_out += "<br>";
            return;
        }
        if (tag.name == "a") {
            close("a"); // links do not nest
            const std::optional<std::string> address = tag.href ? safeLinkAddress(*tag.href) : std::nullopt;
            // The link's text is still written, only without a link. Nothing goes on the stack, so
            // the matching end tag finds no open link and is ignored.
            if (!address)
                return;
            m_out += "<a href=\"";
            appendEscaped(m_out, *address);
            m_out += "\">";
        } else {
            m_out += '<' + tag.name + '>';
        }
        m_open.push_back(tag.name);
    }

    void close(const std::string& name)
    {
        // An end tag with no open partner is dropped; without this check the loop below would
        // close everything and run past the empty stack.
        if (std::find(m_open.begin(), m_open.end(), name) == m_open.end())
            return;
        std::string last;
        // Closes inner elements on the way to the named one: "<b><i>x</b>" gives
        // "<b><i>x</i></b>", and a later "</i>" is then ignored.
        do {
            last = m_open.back();
            m_open.pop_back();
            m_out += "</" + last + '>';
        } while (last != name);
    }

    std::string finish()
    {
        while (!m_open.empty())
            close(m_open.back());
        return std::move(m_out);
    }

private:
    std::string m_out;
    std::vector<std::string> m_open;
};

} // namespace

std::string sanitizeMarkup(std::string_view html)
{
    MarkupWriter writer;
    std::size_t pos = 0;
    while (pos < html.size()) {
        const std::size_t lt = html.find('<', pos);
        writer.text(html.substr(pos, lt == std::string_view::npos ? std::string_view::npos : lt - pos));
        if (lt == std::string_view::npos)
            break;
        // Comments must be tested before other declarations, because they also start with "<!" but
        // may contain ">" in their text.
        if (html.substr(lt, 4) == "<!--") {
            const std::size_t end = html.find("-->", lt + 4);
            pos = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        // Doctypes and processing instructions are dropped up to the next ">".
        if (lt + 1 < html.size() && (html[lt + 1] == '!' || html[lt + 1] == '?')) {
            const std::size_t end = html.find('>', lt);
            pos = end == std::string_view::npos ? html.size() : end + 1;
            continue;
        }
        const std::optional<Tag> tag = readTag(html, lt);
        if (!tag) {
            // Written as "&lt;". Only this one character is consumed, so a real tag right after it
            // is still found.
            writer.text("<");
            pos = lt + 1;
            continue;
        }
        pos = tag->end;
        if (!tag->terminated)
            break;
        // End tags come first, so a lone "</script>" goes to close(), which ignores it, and does
        // not start skipping content.
        if (tag->closing) {
            writer.close(tag->name);
        } else if (contains(kElementsDroppedWithContent, tag->name)) {
            // The content is skipped unparsed; tags inside a script's text, for instance, must not
            // be read as markup.
            pos = skipElementContent(html, tag->name, pos);
        } else if (contains(kKeptElements, tag->name)) {
            writer.open(*tag);
        }
    }
    return writer.finish();
}

} // namespace wycenix
