import QtQuick
import QtQuick.Layouts
import Wycenix

// Covers a screen's body while a long action runs, so nothing underneath can be used: a spinner,
// what runs, its progress and "✕ Przerwij" (disabled once pressed).
Rectangle {
    id: overlay

    property string text
    property string progress
    property bool cancelling: false

    signal cancelRequested

    color: Qt.rgba(Theme.background.r, Theme.background.g, Theme.background.b, 0.82)
    z: 10

    // Clicks, wheel turns and hovering stop here.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 460)
        height: content.implicitHeight + 40
        radius: Theme.radius + 2
        color: Theme.surface
        border.color: Theme.border

        ColumnLayout {
            id: content
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 14

            Item {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 36
                implicitHeight: 36
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: "transparent"
                    border.width: 4
                    border.color: Theme.border
                }
                Item {
                    anchors.fill: parent
                    RotationAnimator on rotation {
                        from: 0
                        to: 360
                        duration: 1000
                        loops: Animation.Infinite
                        running: overlay.visible
                    }
                    Rectangle {
                        x: parent.width / 2 - width / 2
                        width: 10
                        height: 10
                        radius: 5
                        color: Theme.brand
                        y: -1
                    }
                }
            }
            TextLabel {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: overlay.text + overlay.progress
                color: Theme.text
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
            AppButton {
                Layout.alignment: Qt.AlignHCenter
                text: "✕ Przerwij"
                enabled: !overlay.cancelling
                onClicked: overlay.cancelRequested()
            }
        }
    }
}
