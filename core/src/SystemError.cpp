#include "wycenix/core/SystemError.h"

#include <cstring>

namespace wycenix {

std::string systemErrorText(int code)
{
    std::string message = std::strerror(code);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    return message + " (os error " + std::to_string(code) + ")";
}

std::string systemErrorText(const std::error_code& code)
{
    if (code.category() == std::system_category() || code.category() == std::generic_category())
        return systemErrorText(code.value());
    return code.message();
}

} // namespace wycenix
