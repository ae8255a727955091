/*
 * Turns system error codes into text that ends with the code, and later reads the code back out of
 * such text. That suffix is what lets workspaceWriteFailureText put a plain explanation before a
 * failure that reached it only as a string. The writer and codeOf share kCodeOpening and must stay
 * in step.
 */
#include "wycenix/core/SystemError.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>

namespace wycenix {
namespace {

constexpr std::string_view kCodeOpening = " (os error ";

// The code of a text systemErrorText made; nothing for any other text.
std::optional<int> codeOf(std::string_view text)
{
    // Searched from the end, since the suffix comes last and the message before it could hold the
    // same words.
    const auto opening = text.rfind(kCodeOpening);
    if (opening == std::string_view::npos || !text.ends_with(')'))
        return std::nullopt;
    // For "File exists (os error 17)" this cuts out "17"; the 1 taken off is the closing
    // parenthesis.
    const std::string_view digits =
        text.substr(opening + kCodeOpening.size(), text.size() - 1 - opening - kCodeOpening.size());
    int code = 0;
    const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    // The number must fill the whole gap: "17x" or an empty gap gives no code.
    if (problem != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return code;
}

std::optional<std::string_view> writeFailureLead(int code)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
        return "Brak miejsca na dysku folderu roboczego.";
    case EACCES:
    case EPERM:
        return "Brak uprawnień do zapisu w folderze roboczym.";
    case EROFS:
        return "Folder roboczy jest tylko do odczytu.";
    // What a network share answers once its server or the line to it is gone.
    case EIO:
    case ENOTCONN:
    case ESTALE:
    case ENODEV:
    case ETIMEDOUT:
    case ECONNRESET:
    case ECONNABORTED:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case EREMOTEIO:
        return kWorkspaceUnavailableLead;
    default:
        return std::nullopt;
    }
}

} // namespace

std::string systemErrorText(int code)
{
    std::string message = std::strerror(code);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    return message + std::string(kCodeOpening) + std::to_string(code) + ")";
}

std::string workspaceWriteFailureText(const std::string& failure)
{
    const auto code = codeOf(failure);
    const auto lead = code ? writeFailureLead(*code) : std::nullopt;
    // The original failure stays behind the lead, code included; a text without a known code is
    // returned unchanged.
    return lead ? std::string(*lead) + " " + failure : failure;
}

std::string systemErrorText(const std::error_code& code)
{
    // Other categories number their errors in their own way, so their message goes out without a
    // code suffix and codeOf finds nothing in it.
    if (code.category() == std::system_category() || code.category() == std::generic_category())
        return systemErrorText(code.value());
    return code.message();
}

} // namespace wycenix
