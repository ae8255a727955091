/*
 * Finds commands by name and runs them, on the caller's thread through invoke or on the pool
 * through invokeAsync. Both go through run, so unknown names and malformed arguments fail alike.
 * Requests share m_stopping, which the destructor sets.
 */
#include "wycenix/core/CommandTable.h"

#include <memory>

namespace wycenix {

// m_requestControl keeps the address of m_stopping, so the table must stay where it was built. It
// also reads m_context, which therefore has to be declared earlier.
CommandTable::CommandTable(CoreContext context)
    : m_context(std::move(context)), m_requestControl{m_context.requestTimeouts, &m_stopping}
{}

CommandTable::~CommandTable()
{
    // The pool, the last member, joins its workers after this.
    m_stopping = true;
}

bool CommandTable::has(std::string_view name) const
{
    return m_commands.find(name) != m_commands.end();
}

bool CommandTable::isNetwork(std::string_view name) const
{
    return m_networkCommands.find(name) != m_networkCommands.end();
}

Result<Json> CommandTable::invoke(std::string_view name, const Json& arguments) const
{
    return run(name, arguments, m_requestControl);
}

Result<Json> CommandTable::run(std::string_view name, const Json& arguments,
                               const RequestControl& control) const
{
    const auto command = m_commands.find(name);
    if (command == m_commands.end())
        return Error{"Nieznane polecenie: `" + std::string(name) + "`"};
    if (!arguments.is_object())
        return Error{"Niepoprawne argumenty polecenia `" + std::string(name) + "`: oczekiwano obiektu JSON"};
    return command->second(arguments, control);
}

void CommandTable::invokeAsync(std::string name, Json arguments, std::function<void(Result<Json>)> done,
                               std::shared_ptr<const std::atomic<bool>> abandon) const
{
    // The task owns its inputs but holds only a plain `this`; the pool must finish before the
    // other members go. `done` runs on a worker thread.
    m_pool.post([this, name = std::move(name), arguments = std::move(arguments), done = std::move(done),
                 abandon = std::move(abandon)] {
        RequestControl control = m_requestControl;
        // A raw pointer is enough, because the captured shared_ptr keeps the flag alive during the
        // run.
        control.abandon = abandon.get();
        done(run(name, arguments, control));
    });
}

std::future<Result<Json>> CommandTable::invokeAsync(std::string name, Json arguments) const
{
    // Shared because std::function needs a copyable callable and a promise can only be moved.
    auto promise = std::make_shared<std::promise<Result<Json>>>();
    auto future = promise->get_future();
    invokeAsync(std::move(name), std::move(arguments),
                [promise](Result<Json> result) { promise->set_value(std::move(result)); });
    return future;
}

} // namespace wycenix
