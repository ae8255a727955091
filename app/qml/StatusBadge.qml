import QtQuick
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
        text: badge.label
        // The bright status colours need more weight as text on a light surface.
        color: badge.status === "draft" ? Theme.textMuted : (Theme.dark ? badge.tone : Qt.darker(badge.tone, 1.3))
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }
}
