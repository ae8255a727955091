import QtQuick
import QtQuick.Layouts
import Wycenix

// Asks for the workspace folder above every screen while none is set.
Rectangle {
    id: banner

    required property AppContext app

    implicitHeight: row.implicitHeight + 24
    color: Theme.warnSoft

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.border
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        spacing: 14

        Icon {
            name: "folder"
            color: Theme.warn
            size: 22
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            TextLabel {
                text: "Wskaż lokalizację wycen na serwerze."
                font.weight: Font.Bold
            }
            TextLabel {
                Layout.fillWidth: true
                text: "Wszystkie wyceny i oferty będą zapisywane w tym folderze."
                color: Theme.textMuted
                wrapMode: Text.Wrap
            }
        }
        AppButton {
            text: "Wybierz folder"
            primary: true
            onClicked: banner.app.chooseWorkspace()
        }
    }
}
