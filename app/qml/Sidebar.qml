import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

Rectangle {
    id: sidebar

    required property AppContext app
    property bool iconsOnly: true

    implicitWidth: iconsOnly ? 68 : 236
    color: Theme.sidebar

    Behavior on implicitWidth { NumberAnimation { duration: 140; easing.type: Easing.OutCubic } }

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.border
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 16
        anchors.bottomMargin: 14
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 4

        // Brand
        RowLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 18
            spacing: 10

            Item {
                implicitWidth: 44
                implicitHeight: 40
                Icon {
                    anchors.centerIn: parent
                    name: "logo"
                    size: 34
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: sidebar.app.shell.sidebarCollapsed
                    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: sidebar.app.shell.toggleSidebar()
                }
            }

            ColumnLayout {
                visible: !sidebar.iconsOnly
                Layout.fillWidth: true
                spacing: 0
                TextLabel {
                    text: "Wycenix"
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                }
                TextLabel {
                    text: "obróbka skrawaniem"
                    color: Theme.textFaint
                    font.pixelSize: 11
                }
            }

            SidebarButton {
                visible: !sidebar.iconsOnly
                text: "☰"
                tip: "Menu"
                onClicked: sidebar.app.shell.toggleSidebar()
            }
        }

        Repeater {
            model: sidebar.app.shell.entries
            delegate: NavEntry {
                required property var modelData
                Layout.fillWidth: true
                label: modelData.label
                iconName: modelData.icon
                iconsOnly: sidebar.iconsOnly
                active: sidebar.app.shell.activeEntry === modelData.path
                onClicked: sidebar.app.router.navigate(modelData.path)
            }
        }

        Item { Layout.fillHeight: true }

        // Built only while an update is offered: a hidden entry has no width to centre its icon in.
        Loader {
            Layout.fillWidth: true
            active: sidebar.app.updates.available || sidebar.app.updates.downloading
            visible: active
            sourceComponent: NavEntry {
                enabled: !sidebar.app.updates.downloading
                label: sidebar.app.updates.downloading ? "Pobieranie aktualizacji…"
                                                       : "Aktualizacja " + sidebar.app.updates.version
                iconName: "update"
                iconsOnly: sidebar.iconsOnly
                onClicked: sidebar.app.updates.install()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 6

            NavEntry {
                Layout.fillWidth: true
                label: "Ustawienia"
                iconName: "settings"
                iconsOnly: sidebar.iconsOnly
                active: sidebar.app.shell.settingsActive
                onClicked: sidebar.app.shell.goSettings()
            }

            SidebarButton {
                visible: !sidebar.iconsOnly
                text: Theme.dark ? "☀️" : "🌙"
                emoji: true
                tip: "Motyw"
                onClicked: sidebar.app.toggleTheme()
            }
        }

        WorkspaceIndicator {
            Layout.fillWidth: true
            Layout.topMargin: 6
            app: sidebar.app
            iconsOnly: sidebar.iconsOnly
        }
    }
}
