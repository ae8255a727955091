/*
 * Recognises drawing files by their extension and derives other names from file names: a base
 * name, a readable title, and the names of the production folder and the offer document. The tests
 * look at the name alone and never open the file. Extensions are compared without regard to case.
 */
#include "wycenix/domain/FileNames.h"

#include <algorithm>
#include <cctype>

namespace wycenix {
namespace {

// The suffix must be passed in lower case, since only the text's characters are lowered.
bool endsWithIgnoringCase(std::string_view text, std::string_view lowerSuffix)
{
    if (text.size() < lowerSuffix.size())
        return false;
    const std::string_view tail = text.substr(text.size() - lowerSuffix.size());
    // tolower needs a value in the range of unsigned char; a negative char from UTF-8 text would
    // be undefined behaviour.
    return std::equal(tail.begin(), tail.end(), lowerSuffix.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSeparator(char c)
{
    return c == '_' || c == '-';
}

bool isTrimmedSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view withoutDrawingExtension(std::string_view name)
{
    // At most one extension is removed, so "part.step.pdf" becomes "part.step".
    for (const std::string_view extension : {".pdf", ".step", ".stp"}) {
        if (endsWithIgnoringCase(name, extension))
            return name.substr(0, name.size() - extension.size());
    }
    return name;
}

} // namespace

std::string baseName(std::string_view fileName)
{
    const auto dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return std::string(fileName);
    // A slash after the last dot means the dot belongs to a folder: "v1.2/part" is returned whole.
    if (fileName.find_first_of("/\\", dot) != std::string_view::npos)
        return std::string(fileName);
    return std::string(fileName.substr(0, dot));
}

bool isPdfFile(std::string_view fileName)
{
    return endsWithIgnoringCase(fileName, ".pdf");
}

bool isStepFile(std::string_view fileName)
{
    return endsWithIgnoringCase(fileName, ".step") || endsWithIgnoringCase(fileName, ".stp");
}

bool isDrawingFile(std::string_view fileName)
{
    return isPdfFile(fileName) || isStepFile(fileName);
}

std::string titleFromFileName(std::string_view fileName)
{
    std::string_view name = fileName;
    const auto digits = std::find_if_not(name.begin(), name.end(), isAsciiDigit) - name.begin();
    // Leading digits go only when an underscore follows: "12_bracket-left.pdf" becomes "bracket
    // left", while "12-bracket.pdf" keeps its number as "12 bracket".
    if (digits > 0 && static_cast<size_t>(digits) < name.size() && name[static_cast<size_t>(digits)] == '_')
        name.remove_prefix(static_cast<size_t>(digits) + 1);
    name = withoutDrawingExtension(name);

    std::string title;
    for (size_t i = 0; i < name.size(); ++i) {
        if (!isSeparator(name[i]))
            title += name[i];
        else if (i == 0 || !isSeparator(name[i - 1]))
            title += ' ';
    }
    const auto first = std::find_if_not(title.begin(), title.end(), isTrimmedSpace);
    const auto last = std::find_if_not(title.rbegin(), title.rend(), isTrimmedSpace).base();
    // For a title of nothing but spaces the two searches cross, and the comparison turns that into
    // an empty string instead of an invalid range.
    return first < last ? std::string(first, last) : std::string();
}

std::string productionFolderPath(std::string_view orderFolder)
{
    return "_production/" + std::string(orderFolder);
}

std::string offerDocumentFileName(std::string_view offerNumber)
{
    return "Oferta-" + std::string(offerNumber) + ".pdf";
}

} // namespace wycenix
