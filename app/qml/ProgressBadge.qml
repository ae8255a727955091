import QtQuick
import Wycenix

// An order's progress ("3/5 gotowe"), in the accent colour once every line is done.
Rectangle {
    id: badge

    property string text
    property bool complete: false

    implicitWidth: label.implicitWidth + 20
    implicitHeight: 24
    radius: 12
    color: complete ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.16) : Theme.surfaceAlt
    border.color: complete ? Theme.accent : Theme.border

    TextLabel {
        id: label
        anchors.centerIn: parent
        text: badge.text
        color: badge.complete ? Theme.accentText : Theme.textMuted
        font.pixelSize: 12
        font.weight: Font.DemiBold
    }
}
