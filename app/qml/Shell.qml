import QtQuick
import QtQuick.Layouts
import Wycenix

// The frame every screen lives in: sidebar, workspace banner and the current route's screen,
// created fresh on every navigation.
Item {
    id: shell

    required property AppContext app

    // Screens built so far; other routes show an empty content area until theirs arrive.
    readonly property var screenFiles: ({
        "Onboarding": "OnboardingScreen.qml",
        "Settings": "SettingsScreen.qml"
    })

    function showCurrentRoute() {
        const file = screenFiles[app.router.screen]
        content.source = ""
        if (file)
            content.setSource(Qt.resolvedUrl(file), { "app": app })
    }

    Component.onCompleted: showCurrentRoute()

    Connections {
        target: shell.app.router
        function onNavigated() { shell.showCurrentRoute() }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Sidebar {
            Layout.fillHeight: true
            visible: !shell.app.shell.isOnboarding
            app: shell.app
            iconsOnly: shell.app.shell.sidebarCollapsed || shell.width <= 820
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            WorkspaceBanner {
                Layout.fillWidth: true
                visible: !shell.app.shell.hasWorkspace
                app: shell.app
            }

            Loader {
                id: content
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }
}
