/*
 * Fills one command table by handing it to the registration function of each command group in
 * turn.
 */
#include "wycenix/core/CoreCommands.h"

#include "wycenix/core/QrCode.h"

namespace wycenix {

void registerCoreCommands(CommandTable& table)
{
    registerWorkspaceCommands(table);
    registerFolderCommands(table);
    registerNetworkCommands(table);
    registerOpenRouterKeyCommands(table);
    registerQrCommands(table);
}

} // namespace wycenix
