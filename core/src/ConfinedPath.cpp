#include "wycenix/core/ConfinedPath.h"

#include <optional>
#include <vector>

namespace wycenix {
namespace {

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The pieces of a relative name, or nothing when it is not one. ":" never occurs in a name
// that stays inside its folder: it marks a drive ("C:") or an alternate data stream.
std::optional<std::vector<std::string_view>> relativePieces(std::string_view relative)
{
    if (relative.empty() || isSeparator(relative.front()))
        return std::nullopt;
    if (relative.find(':') != std::string_view::npos || relative.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = start;
        while (end < relative.size() && !isSeparator(relative[end]))
            ++end;
        const std::string_view piece = relative.substr(start, end - start);
        if (piece == "..")
            return std::nullopt;
        if (!piece.empty() && piece != ".")
            pieces.push_back(piece);
        start = end + 1;
    }
    if (pieces.empty())
        return std::nullopt;
    return pieces;
}

Error invalidFilePath()
{
    return Error{std::string(kInvalidFilePath)};
}

} // namespace

Result<std::vector<std::string>> confinedPieces(std::string_view relative)
{
    const auto pieces = relativePieces(relative);
    if (!pieces)
        return invalidFilePath();
    return std::vector<std::string>(pieces->begin(), pieces->end());
}

Result<std::string> confinedName(std::string_view name)
{
    const auto pieces = relativePieces(name);
    if (!pieces || pieces->size() != 1 || pieces->front().size() != name.size())
        return invalidFilePath();
    return std::string(name);
}

} // namespace wycenix
