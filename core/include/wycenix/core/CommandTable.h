#pragma once

#include "wycenix/core/CommandArguments.h"
#include "wycenix/core/CoreContext.h"
#include "wycenix/core/HttpClient.h"
#include "wycenix/core/Json.h"
#include "wycenix/core/Result.h"
#include "wycenix/core/ThreadPool.h"

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

namespace wycenix {

// A command's typed result as the JSON result the caller receives (nothing becomes null).
template <class T> Result<Json> toJsonResult(Result<T> result)
{
    if (!result)
        return Error{result.error()};
    return Json(std::move(result).value());
}

template <class T> Result<Json> toJsonResult(Result<std::optional<T>> result)
{
    if (!result)
        return Error{result.error()};
    auto value = std::move(result).value();
    return value ? Json(std::move(*value)) : Json(nullptr);
}

inline Result<Json> toJsonResult(Result<void> result)
{
    if (!result)
        return Error{result.error()};
    return Json(nullptr);
}

// The named commands of the core: a command name (compared exactly) and one JSON object of
// arguments in, the JSON result or one error text out. Each group of commands registers itself
// (registerCoreCommands); a command declares its arguments once, and they are all read before
// the command runs, so a missing or mistyped argument fails with nothing touched.
class CommandTable {
public:
    explicit CommandTable(CoreContext context);
    CommandTable(const CommandTable&) = delete;
    CommandTable& operator=(const CommandTable&) = delete;
    // Ends the network requests in flight (within a second) and those still queued, then waits for
    // the worker threads.
    ~CommandTable();

    const CoreContext& context() const { return m_context; }
    // What the network commands' requests share: the context's time limits and the table's stop.
    const RequestControl& requestControl() const { return m_requestControl; }

    // Registers `name`: `function` receives the values of `arguments` in their order and returns
    // a Result of anything that converts to JSON.
    //   table.add("read_drawing", readDrawing, args::Text{"workspace"}, args::Text{"folder"}, ...);
    template <class Function, class... Arguments>
    void add(std::string name, Function function, Arguments... arguments);
    // Registers a network command the same way, its function receiving the request's
    // RequestControl first; callers run it with invokeAsync.
    template <class Function, class... Arguments>
    void addNetwork(std::string name, Function function, Arguments... arguments);

    bool has(std::string_view name) const;
    // Whether `name` is a network command: one that waits on an outside service and therefore
    // runs as a task (invokeAsync), never on the UI thread.
    bool isNetwork(std::string_view name) const;

    // Runs the command on the calling thread.
    Result<Json> invoke(std::string_view name, const Json& arguments) const;

    // Runs the command as a task on the table's worker threads (network commands).
    std::future<Result<Json>> invokeAsync(std::string name, Json arguments) const;
    // `abandon`, when given, is this request's own stop: setting it ends the command's requests
    // as the program's end would (RequestControl::abandon). `done` runs on a worker thread.
    void invokeAsync(std::string name, Json arguments, std::function<void(Result<Json>)> done,
                     std::shared_ptr<const std::atomic<bool>> abandon = nullptr) const;

private:
    using Handler = std::function<Result<Json>(const Json& arguments, const RequestControl& control)>;

    template <class Function, class... Arguments>
    static Handler handler(std::string name, Function function, Arguments... arguments);
    Result<Json> run(std::string_view name, const Json& arguments, const RequestControl& control) const;

    template <class Argument>
    static typename Argument::Value readArgument(std::string_view command, const Json& arguments,
                                                 const Argument& argument, std::optional<Error>& problem);

    CoreContext m_context;
    std::atomic<bool> m_stopping = false;
    RequestControl m_requestControl;
    std::map<std::string, Handler, std::less<>> m_commands;
    std::set<std::string, std::less<>> m_networkCommands;
    mutable ThreadPool m_pool; // last: joined before the commands go away
};

template <class Argument>
typename Argument::Value CommandTable::readArgument(std::string_view command, const Json& arguments,
                                                    const Argument& argument, std::optional<Error>& problem)
{
    if (problem)
        return {};
    auto read = argument.read(arguments);
    if (!read) {
        problem = Error{"Niepoprawny argument `" + std::string(argument.key) + "` polecenia `" +
                        std::string(command) + "`: " + read.error()};
        return {};
    }
    return std::move(read).value();
}

template <class Function, class... Arguments>
CommandTable::Handler CommandTable::handler(std::string name, Function function, Arguments... arguments)
{
    return [name, function = std::move(function), arguments...](const Json& given,
                                                                const RequestControl& control) {
        std::optional<Error> problem;
        // A braced list reads the arguments in their declared order; the first problem stops the rest.
        std::tuple<typename Arguments::Value...> values{readArgument(name, given, arguments, problem)...};
        if (problem)
            return Result<Json>(std::move(*problem));
        return toJsonResult(std::apply(
            [&](auto&&... value) { return function(control, std::forward<decltype(value)>(value)...); },
            std::move(values)));
    };
}

template <class Function, class... Arguments>
void CommandTable::add(std::string name, Function function, Arguments... arguments)
{
    auto ignoringControl = [function = std::move(function)](const RequestControl&, auto&&... value) {
        return function(std::forward<decltype(value)>(value)...);
    };
    m_commands.insert_or_assign(name, handler(name, std::move(ignoringControl), std::move(arguments)...));
}

template <class Function, class... Arguments>
void CommandTable::addNetwork(std::string name, Function function, Arguments... arguments)
{
    m_networkCommands.insert(name);
    m_commands.insert_or_assign(name, handler(name, std::move(function), std::move(arguments)...));
}

} // namespace wycenix
