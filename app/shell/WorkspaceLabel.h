#pragma once

#include <QString>

namespace wycenix {

// The short form of the workspace path under the sidebar's workspace status: the whole path
// when it has at most two pieces (a share \\serwer\dane), else "…/" and its last two pieces.
QString workspaceLabel(const QString& workspacePath);

} // namespace wycenix
