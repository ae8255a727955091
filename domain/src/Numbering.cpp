#include "wycenix/domain/Numbering.h"

#include <algorithm>
#include <ctime>
#include <optional>

namespace wycenix {
namespace {

// The running number of `number` as decimal digits without leading zeros ("" for zero), or nothing
// when `number` is not exactly the prefix, "-", the year, "-" and one or more digits.
std::optional<std::string> runningNumber(std::string_view number, std::string_view head)
{
    if (number.size() <= head.size() || number.substr(0, head.size()) != head)
        return std::nullopt;
    std::string_view digits = number.substr(head.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    return std::string(digits);
}

// Decimal digit texts without leading zeros compare by length first, then digit by digit; so any
// length of running number counts exactly.
bool numericallyLess(const std::string& a, const std::string& b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

std::string incremented(std::string digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return digits;
        }
        *it = '0';
    }
    return "1" + digits;
}

} // namespace

std::string nextNumber(std::string_view prefix, const std::vector<std::string>& existing, int year)
{
    const std::string head = std::string(prefix) + "-" + std::to_string(year) + "-";
    std::string highest;
    for (const std::string& number : existing) {
        const std::optional<std::string> running = runningNumber(number, head);
        if (running && numericallyLess(highest, *running))
            highest = *running;
    }
    std::string next = incremented(highest);
    if (next.size() < 4)
        next.insert(0, 4 - next.size(), '0');
    return head + next;
}

int localYear(std::int64_t nowMs)
{
    const std::time_t seconds = static_cast<std::time_t>(nowMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local.tm_year + 1900;
}

} // namespace wycenix
