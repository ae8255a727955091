#include "wycenix/core/CoreCommands.h"
#include "wycenix/core/OpenRouterKey.h"

namespace wycenix {

void registerOpenRouterKeyCommands(CommandTable& table)
{
    const CoreContext& context = table.context();
    table.add("get_openrouter_config", [&context] {
        return Result<Json>(Json{{"api_key", readOpenRouterKey(context.userDataDir)}});
    });
    table.add(
        "set_openrouter_config",
        [&context](const std::string& apiKey) { return storeOpenRouterKey(context.userDataDir, apiKey); },
        args::Text{"apiKey"});
}

} // namespace wycenix
