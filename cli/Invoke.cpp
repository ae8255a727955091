/*
 * Runs commands of the core from the command line, either one call or a batch read from standard
 * input. Both ways fill a CommandTable and ask it whether a command is a network one, which
 * decides between invokeAsync and invoke. In a batch, the reading thread and the callbacks of
 * network calls share the output, the count of running calls and the success flag, all under one
 * mutex.
 */
#include "Invoke.h"

#include "Usage.h"
#include "wycenix/core/CoreCommands.h"

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>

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
        // Nullopt comes back only after the reason was printed, so the caller just exits.
        return Json::parse(text);
    } catch (const Json::exception& error) { // a syntax error, or a number beyond a double
        std::cerr << "Niepoprawne argumenty JSON: " << error.what() << '\n';
        return std::nullopt;
    }
}

std::string jsonLine(const Json& value)
{
    // An indent of -1 keeps the value on one line. Bytes that aren't valid UTF-8 are replaced,
    // since the default handler would throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// One line of a batch: {"command": text, "arguments": object (absent: {})}.
Result<std::pair<std::string, Json>> readBatchLine(const std::string& line)
{
    // With exceptions off, a syntax error gives a discarded value, which the next check refuses.
    const Json given = Json::parse(line, nullptr, false);
    if (given.is_discarded() || !given.is_object())
        return Error{"Niepoprawny wiersz: oczekiwano obiektu JSON z kluczami command i arguments"};
    const auto command = given.find("command");
    if (command == given.end() || !command->is_string())
        return Error{"Niepoprawny wiersz: brak tekstu command"};
    const auto arguments = given.find("arguments");
    // An explicit null is refused too; only an absent key stands for {}.
    if (arguments != given.end() && !arguments->is_object())
        return Error{"Niepoprawny wiersz: arguments nie jest obiektem JSON"};
    return std::pair{command->get<std::string>(), arguments == given.end() ? Json::object() : *arguments};
}

// The lines of standard input run as the application runs its calls: each is started as it is
// read, a file command at once on this thread, a network command as a task. Each answer is
// printed as it ends.
int runBatch(const CommandTable& table)
{
    std::mutex mutex;
    std::condition_variable ended;
    std::size_t running = 0;
    bool allSucceeded = true;
    const auto answer = [&](std::size_t index, const Result<Json>& result) {
        Json line{{"index", index}};
        if (result)
            line["result"] = result.value();
        else
            line["error"] = result.error();
        // Taken for the flag and the print together, so lines from different threads don't mix.
        // endl flushes, so a reader gets each answer as it ends.
        std::lock_guard lock(mutex);
        allSucceeded = allSucceeded && result.ok();
        std::cout << jsonLine(line) << std::endl;
    };

    std::size_t index = 0;
    for (std::string line; std::getline(std::cin, line);) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        // Counted before the line is parsed, so a bad line also uses up a number. For a call, a
        // blank line and a second call, the answers carry 0 and 1.
        const std::size_t current = index++;
        auto call = readBatchLine(line);
        if (!call) {
            answer(current, Error{call.error()});
        } else if (table.isNetwork(call.value().first)) {
            {
                // Counted before the call starts; a callback that ended first would otherwise take
                // running below zero.
                std::lock_guard lock(mutex);
                ++running;
            }
            table.invokeAsync(std::move(call.value().first), std::move(call.value().second),
                              [&, current](Result<Json> result) {
                                  // Answered before the count drops, as runBatch may return at
                                  // zero and end the locals used here. answer has released the
                                  // mutex by the next line, which matters because std::mutex can't
                                  // be locked twice by one thread.
                                  answer(current, result);
                                  std::lock_guard lock(mutex);
                                  --running;
                                  ended.notify_all();
                              });
        } else {
            answer(current, table.invoke(call.value().first, call.value().second));
        }
    }
    // The callbacks hold references to this function's locals, so it can't return while a network
    // call still runs.
    std::unique_lock lock(mutex);
    ended.wait(lock, [&] { return running == 0; });
    return allSucceeded ? 0 : 1;
}

} // namespace

int runInvoke(std::span<char* const> arguments)
{
    if (arguments.empty() || arguments.size() > 2) {
        printUsage(std::cerr);
        return 2;
    }
    const std::string command = arguments[0];
    const bool batch = command == "--batch" && arguments.size() == 1;
    const auto parsed = arguments.size() == 2 ? parseArguments(arguments[1]) : Json::object();
    if (!parsed)
        return 1;

    auto context = CoreContext::forThisProcess();
    if (!context) {
        std::cerr << context.error() << '\n';
        return 1;
    }
    CommandTable table(std::move(context).value());
    registerCoreCommands(table);
    if (batch)
        return runBatch(table);
    // get() blocks until the network command ends, so a single call looks the same to the user
    // either way.
    const Result<Json> result =
        table.isNetwork(command) ? table.invokeAsync(command, *parsed).get() : table.invoke(command, *parsed);
    if (!result) {
        std::cerr << result.error() << '\n';
        return 1;
    }
    std::cout << jsonLine(result.value()) << '\n';
    return 0;
}

} // namespace wycenix::cli
