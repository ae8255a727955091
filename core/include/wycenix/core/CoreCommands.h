#pragma once

#include "wycenix/core/CommandTable.h"

namespace wycenix {

// Each group of commands registers itself into the table from its own file.

// init_workspace, get_workspace_path, set_workspace_path, read_collection, write_collection.
void registerWorkspaceCommands(CommandTable& table);
// Offer and production folders, drawing files, open_folder.
void registerFolderCommands(CommandTable& table);
// fetch_exchange_rate, fetch_messages: network commands.
void registerNetworkCommands(CommandTable& table);
// get_openrouter_config, set_openrouter_config.
void registerOpenRouterKeyCommands(CommandTable& table);

// Every command of the core.
void registerCoreCommands(CommandTable& table);

} // namespace wycenix
