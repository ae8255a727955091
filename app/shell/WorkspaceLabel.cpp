/*
 * Shortens a workspace path for display, cutting at both kinds of slash: "D:\firma\wyceny\dane"
 * becomes "…/wyceny/dane", and an empty path becomes a prompt to set one.
 */
#include "WorkspaceLabel.h"

#include <QRegularExpression>
#include <QStringList>

namespace wycenix {

QString workspaceLabel(const QString& workspacePath)
{
    if (workspacePath.isEmpty())
        return QStringLiteral("Kliknij aby ustawić");
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QStringList pieces = workspacePath.split(separators, Qt::SkipEmptyParts);
    if (pieces.size() <= 2)
        return workspacePath;
    return QStringLiteral("…/") + pieces[pieces.size() - 2] + u'/' + pieces.last();
}

} // namespace wycenix
