import QtQuick
import QtQuick.Layouts
import Wycenix

// A key figure: its label with an explanation, the figure and a line under it; the accented
// tile (won business) is tinted.
Rectangle {
    id: tile

    property string label
    property string tip
    property string value
    property string sub
    property bool accent: false

    implicitHeight: tileColumn.implicitHeight + 40
    radius: Theme.radius + 2
    color: accent ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.10) : Theme.surface
    border.color: accent ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.45) : Theme.border

    ColumnLayout {
        id: tileColumn
        anchors.fill: parent
        anchors.margins: 20
        spacing: 8
        InfoTip {
            label: tile.label
            text: tile.tip
        }
        TextLabel {
            Layout.fillWidth: true
            text: tile.value
            font.pixelSize: 26
            font.weight: Font.Bold
            // Large amounts in narrow tiles shrink before they are cut.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 18
            color: tile.accent ? Theme.accentText : Theme.text
            elide: Text.ElideRight
        }
        TextLabel {
            text: tile.sub
            color: Theme.textFaint
            font.pixelSize: 12
        }
    }
}
