/*
 * Registers a command that reads the API key and one that stores it. Both capture the table's
 * context by reference, so that context must outlive the registered handlers.
 */
#include "wycenix/core/CoreCommands.h"
#include "wycenix/core/OpenRouterKey.h"

namespace wycenix {

void registerOpenRouterKeyCommands(CommandTable& table)
{
    const CoreContext& context = table.context();
    table.add("get_openrouter_config", [&context]() -> Result<Json> {
        auto key = readOpenRouterKey(context.userDataDir);
        if (!key)
            return Error{key.error()};
        return Json{{"api_key", key.value()}};
    });
    table.add(
        "set_openrouter_config",
        [&context](const std::string& apiKey) { return storeOpenRouterKey(context.userDataDir, apiKey); },
        args::Text{"apiKey"});
}

} // namespace wycenix
