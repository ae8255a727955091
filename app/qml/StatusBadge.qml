import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// An offer's status: a dot in the status's colour and the label.
RowLayout {
    id: badge

    property string status
    property string label

    readonly property color tone: Theme.statusColors[status] || Theme.textFaint

    spacing: 7
    Rectangle {
        implicitWidth: 8
        implicitHeight: 8
        radius: 4
        color: badge.tone
    }
    TextLabel {
        Layout.fillWidth: true
        text: badge.label
        color: Theme.statusTextColors[badge.status] || Theme.textMuted
        font.pixelSize: 13
        font.weight: Font.DemiBold
        elide: Text.ElideRight
        ToolTip.visible: truncated && labelHover.hovered
        ToolTip.text: text
        ToolTip.delay: 400
        HoverHandler { id: labelHover }
    }
}
