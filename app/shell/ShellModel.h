#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace wycenix {

class Router;

// What the frame shows around the screens: the sidebar's state, the active navigation
// entry, the workspace status and whether the onboarding has the window to itself.
class ShellModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ShellModel belongs to the application context")
    Q_PROPERTY(bool sidebarCollapsed READ sidebarCollapsed NOTIFY sidebarCollapsedChanged)
    Q_PROPERTY(bool isOnboarding READ isOnboarding NOTIFY isOnboardingChanged)
    Q_PROPERTY(QVariantList entries READ entries CONSTANT)
    Q_PROPERTY(QString activeEntry READ activeEntry NOTIFY activeEntryChanged)
    Q_PROPERTY(bool settingsActive READ settingsActive NOTIFY activeEntryChanged)
    Q_PROPERTY(bool hasWorkspace READ hasWorkspace NOTIFY workspaceChanged)
    Q_PROPERTY(QString workspaceLabel READ workspaceLabel NOTIFY workspaceChanged)
    Q_PROPERTY(QString workspaceCaption READ workspaceCaption NOTIFY workspaceChanged)

public:
    explicit ShellModel(Router& router, QObject* parent = nullptr);

    bool sidebarCollapsed() const { return m_sidebarCollapsed; }
    bool isOnboarding() const { return m_isOnboarding; }
    QVariantList entries() const;
    QString activeEntry() const { return m_activeEntry; }
    bool settingsActive() const { return m_settingsActive; }
    bool hasWorkspace() const { return !m_workspacePath.isEmpty(); }
    QString workspaceLabel() const;
    QString workspaceCaption() const;

    // The workspace path as the settings hold it; the label follows it wherever it changes.
    void setWorkspacePath(const QString& path);

    Q_INVOKABLE void toggleSidebar();
    Q_INVOKABLE void goSettings();

signals:
    void sidebarCollapsedChanged();
    void isOnboardingChanged();
    void activeEntryChanged();
    void workspaceChanged();

private:
    void followPath();

    Router& m_router;
    bool m_sidebarCollapsed = true;
    bool m_isOnboarding = false;
    QString m_activeEntry;
    bool m_settingsActive = false;
    QString m_workspacePath;
};

} // namespace wycenix
