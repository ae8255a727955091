/*
 * Builds a command table from chosen settings and runs network commands on it, turning an
 * unexpected outcome into a test failure. useInstallation has to come first, since the table
 * pointer is null until then; ok and fails both go through run, which blocks until the command has
 * answered.
 */
#include "NetworkCommandsFixture.h"

namespace wycenix::test {

void NetworkCommandsFixture::useInstallation(InstallationSettings installation, RequestTimeouts timeouts,
                                             std::optional<std::filesystem::path> userDataDir)
{
    CoreContext context;
    context.userDataDir = std::move(userDataDir);
    context.installation = std::move(installation);
    context.requestTimeouts = timeouts;
    // A second call replaces the table and destroys the previous one.
    table = std::make_unique<CommandTable>(std::move(context));
    registerCoreCommands(*table);
}

Result<Json> NetworkCommandsFixture::run(std::string name, Json arguments)
{
    EXPECT_TRUE(table->isNetwork(name)) << name;
    return table->invokeAsync(std::move(name), std::move(arguments)).get();
}

Json NetworkCommandsFixture::ok(std::string name, Json arguments)
{
    // Built before the moves below, which may leave name and arguments empty.
    const std::string call = name + " " + arguments.dump();
    const Result<Json> result = run(std::move(name), std::move(arguments));
    EXPECT_TRUE(result.ok()) << call << " failed: " << result.error();
    return result.ok() ? result.value() : Json("<failed>");
}

std::string NetworkCommandsFixture::fails(std::string name, Json arguments)
{
    const std::string call = name + " " + arguments.dump();
    const Result<Json> result = run(std::move(name), std::move(arguments));
    // The streamed text is evaluated only when the expectation fails, so value() is read only from
    // a success.
    EXPECT_FALSE(result.ok()) << call << " answered " << result.value().dump();
    return result.ok() ? std::string("<succeeded>") : result.error();
}

std::string unreachableUrl()
{
    return "http://127.0.0.1:" + std::to_string(closedPort());
}

} // namespace wycenix::test
