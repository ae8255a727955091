import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// A dialog over the screen: heading, the close button "✕" and the content in a column. "✕", a
// click beside it and Escape close it; `onClosed` tells the host.
Popup {
    id: dialog

    property string heading
    property int preferredWidth: 640
    default property alias content: body.data

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(preferredWidth, (parent ? parent.width : preferredWidth) - 48)
    padding: 24
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, Theme.dark ? 0.55 : 0.35) }
    background: Rectangle {
        radius: Theme.radius + 4
        color: Theme.surface
        border.color: Theme.border
    }

    contentItem: ColumnLayout {
        spacing: 18

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            TextLabel {
                Layout.fillWidth: true
                text: dialog.heading
                font.pixelSize: 18
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            IconButton {
                text: "✕"
                tip: "Zamknij"
                onClicked: dialog.close()
            }
        }

        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 14
        }
    }
}
