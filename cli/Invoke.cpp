#include "Invoke.h"

#include "Usage.h"
#include "wycenix/core/CoreCommands.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

namespace wycenix::cli {
namespace {

std::optional<Json> parseArguments(std::string_view given)
{
    std::string text;
    if (given == "-")
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    else
        text = given;
    try {
        return Json::parse(text);
    } catch (const Json::exception& error) { // a syntax error, or a number beyond a double
        std::cerr << "Niepoprawne argumenty JSON: " << error.what() << '\n';
        return std::nullopt;
    }
}

} // namespace

int runInvoke(std::span<char* const> arguments)
{
    if (arguments.empty() || arguments.size() > 2) {
        printUsage(std::cerr);
        return 2;
    }
    const std::string command = arguments[0];
    const auto parsed = arguments.size() == 2 ? parseArguments(arguments[1]) : Json::object();
    if (!parsed)
        return 1;

    auto context = CoreContext::forThisProcess();
    if (!context) {
        std::cerr << context.error() << '\n';
        return 1;
    }
    CommandTable table(std::move(context).value(), 1);
    registerCoreCommands(table);
    const Result<Json> result =
        table.isNetwork(command) ? table.invokeAsync(command, *parsed).get() : table.invoke(command, *parsed);
    if (!result) {
        std::cerr << result.error() << '\n';
        return 1;
    }
    std::cout << result.value().dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    return 0;
}

} // namespace wycenix::cli
