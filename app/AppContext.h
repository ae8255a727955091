#pragma once

#include "platform/WindowFileDrop.h"
#include "shell/Router.h"
#include "shell/ShellModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace wycenix {

class PlatformServices;

// Everything the interface works with, built before the window opens: the desktop services,
// navigation, the shell's state and the window's file drops. QML receives it as the main
// window's `app` property; screens get it from the shell when they are created.
class AppContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AppContext is built by the program")
    Q_PROPERTY(Router* router READ router CONSTANT)
    Q_PROPERTY(ShellModel* shell READ shell CONSTANT)
    Q_PROPERTY(WindowFileDrop* fileDrop READ fileDrop CONSTANT)
    Q_PROPERTY(QString themeName READ themeName NOTIFY themeNameChanged)
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)

public:
    struct Options {
        QString workspaceOverride; // this run's workspace; the remembered one stays as it is
        QString themeOverride;     // "dark" or "light" for this run, nothing stored
        bool expandedSidebar = false;
    };

    AppContext(PlatformServices& platform, Options options, QObject* parent = nullptr);

    PlatformServices& platform() { return m_platform; }
    Router* router() { return &m_router; }
    ShellModel* shell() { return &m_shell; }
    WindowFileDrop* fileDrop() { return &m_fileDrop; }
    QString themeName() const;
    bool started() const { return m_started; }

    // Runs the start-up order of the stores; `started` turns true when the first screen's
    // data is loaded.
    void start();

    // The shell's theme button: "dark" ⇄ "light", applied at once.
    Q_INVOKABLE void toggleTheme();
    // The banner's folder choice; a cancelled picker changes nothing.
    Q_INVOKABLE void chooseWorkspace();

signals:
    void themeNameChanged();
    void startedChanged();

private:
    PlatformServices& m_platform;
    Options m_options;
    Router m_router;
    ShellModel m_shell;
    WindowFileDrop m_fileDrop;
    QString m_theme = QStringLiteral("dark");
    bool m_started = false;
};

} // namespace wycenix
