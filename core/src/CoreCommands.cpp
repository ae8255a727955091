#include "wycenix/core/CoreCommands.h"

namespace wycenix {

void registerCoreCommands(CommandTable& table)
{
    registerWorkspaceCommands(table);
    registerFolderCommands(table);
    registerNetworkCommands(table);
    registerOpenRouterKeyCommands(table);
}

} // namespace wycenix
