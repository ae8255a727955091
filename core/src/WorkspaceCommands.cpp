/*
 * Binds the workspace command names to their functions, listing the argument names in parameter
 * order. Commands writing into the workspace are wrapped in toldAsWorkspaceWrite;
 * set_workspace_path is not, as it writes to the user data folder.
 */
#include "WorkspaceWrites.h"
#include "wycenix/core/CoreCommands.h"
#include "wycenix/core/Workspace.h"

namespace wycenix {

void registerWorkspaceCommands(CommandTable& table)
{
    using namespace args;
    // The lambdas keep this reference after registration, so the context must outlive the
    // commands.
    const CoreContext& context = table.context();
    table.add("init_workspace", toldAsWorkspaceWrite(initWorkspace), Text{"path"});
    table.add("get_workspace_path", [&context] { return getWorkspacePath(context.userDataDir); });
    table.add(
        "set_workspace_path",
        [&context](const std::optional<std::string>& path) {
            return setWorkspacePath(context.userDataDir, path);
        },
        OptionalText{"path"});
    table.add("read_collection", readCollection, Text{"workspace"}, Text{"name"});
    table.add("write_collection", toldAsWorkspaceWrite(writeCollection), Text{"workspace"}, Text{"name"},
              Text{"contents"});
}

} // namespace wycenix
