/*
 * Builds the command table that the command tests share and unwraps its results, reporting an
 * unexpected outcome together with the command and its arguments.
 */
#include "CommandsFixture.h"

namespace wycenix::test {

CommandsFixture::CommandsFixture()
{
    // The members are initialised before this body runs, so the parent folder already exists.
    std::filesystem::create_directory(workspace);
    CoreContext context;
    context.userDataDir = userData;
    context.nowMs = [] { return kFixedNowMs; };
    table = std::make_unique<CommandTable>(std::move(context));
    registerCoreCommands(*table);
}

Json CommandsFixture::ok(std::string_view command, const Json& arguments)
{
    const Result<Json> result = table->invoke(command, arguments);
    EXPECT_TRUE(result.ok()) << command << " " << arguments.dump() << " failed: " << result.error();
    // EXPECT does not stop the test, so a placeholder is returned instead of reading the value of
    // a failed result.
    return result.ok() ? result.value() : Json("<failed>");
}

std::string CommandsFixture::fails(std::string_view command, const Json& arguments)
{
    const Result<Json> result = table->invoke(command, arguments);
    EXPECT_FALSE(result.ok()) << command << " " << arguments.dump() << " answered " << result.value().dump();
    return result.ok() ? std::string("<succeeded>") : result.error();
}

} // namespace wycenix::test
