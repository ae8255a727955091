/*
 * Derives the frame's navigation state from the router's path and keeps the sidebar and workspace
 * state beside it. Each `navigated` signal runs followPath, which works out the onboarding flag,
 * the active entry and the settings flag and signals only what differs.
 */
#include "ShellModel.h"

#include "NavigationEntries.h"
#include "Router.h"
#include "WorkspaceLabel.h"

#include <QVariantMap>

namespace wycenix {

ShellModel::ShellModel(Router& router, QObject* parent) : QObject(parent), m_router(router)
{
    connect(&m_router, &Router::navigated, this, &ShellModel::followPath);
    // The router resolved its first route in its own constructor, before this connection existed,
    // so that route is taken over here.
    followPath();
}

QVariantList ShellModel::entries() const
{
    return navigationEntries();
}

QString ShellModel::workspaceLabel() const
{
    // The qualifier is needed: a plain workspaceLabel would find this member, which takes no
    // argument.
    return wycenix::workspaceLabel(m_workspacePath);
}

QString ShellModel::workspaceCaption() const
{
    return hasWorkspace() ? QStringLiteral("Serwer wycen") : QStringLiteral("Brak lokalizacji");
}

void ShellModel::setWorkspacePath(const QString& path)
{
    if (path == m_workspacePath)
        return;
    m_workspacePath = path;
    emit workspaceChanged();
}

void ShellModel::toggleSidebar()
{
    m_sidebarCollapsed = !m_sidebarCollapsed;
    emit sidebarCollapsedChanged();
}

void ShellModel::goSettings()
{
    m_router.navigate(QStringLiteral("/settings"));
}

void ShellModel::followPath()
{
    const QString path = m_router.path();
    const bool onboarding = path.startsWith(QLatin1String("/onboarding"));
    if (onboarding != m_isOnboarding) {
        m_isOnboarding = onboarding;
        emit isOnboardingChanged();
    }
    QString active;
    // The loop runs to the end, so the last matching entry wins; with no match `active` stays
    // empty.
    for (const QVariant& entry : navigationEntries()) {
        const QString entryPath = entry.toMap().value(QStringLiteral("path")).toString();
        if (isEntryActive(entryPath, path))
            active = entryPath;
    }
    const bool settings = isEntryActive(QStringLiteral("/settings"), path);
    if (active != m_activeEntry || settings != m_settingsActive) {
        m_activeEntry = active;
        m_settingsActive = settings;
        emit activeEntryChanged();
    }
}

} // namespace wycenix
