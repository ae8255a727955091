#include "AppContext.h"

#include "platform/PlatformServices.h"

namespace wycenix {

AppContext::AppContext(PlatformServices& platform, Options options, QObject* parent)
    : QObject(parent), m_platform(platform), m_options(std::move(options)), m_shell(m_router)
{}

QString AppContext::themeName() const
{
    return m_options.themeOverride.isEmpty() ? m_theme : m_options.themeOverride;
}

void AppContext::toggleTheme()
{
    m_theme = themeName() == QLatin1String("dark") ? QStringLiteral("light") : QStringLiteral("dark");
    m_options.themeOverride.clear();
    emit themeNameChanged();
}

void AppContext::chooseWorkspace()
{
    const std::optional<QString> folder = m_platform.pickFolder();
    if (folder)
        m_shell.setWorkspacePath(*folder);
}

void AppContext::start()
{
    m_shell.setWorkspacePath(m_options.workspaceOverride);
    if (m_options.expandedSidebar)
        m_shell.toggleSidebar();
    m_started = true;
    emit startedChanged();
}

} // namespace wycenix
