import QtQuick
import QtQuick.Controls
import Wycenix

// A label followed by the mark "ⓘ"; resting the pointer on it shows the explanation above it.
// The mark is drawn as the info icon, as the interface's fonts carry no glyph for it.
Item {
    id: tip

    property string label
    property string text

    implicitWidth: caption.implicitWidth
    implicitHeight: caption.implicitHeight
    Accessible.name: label + " ⓘ"
    Accessible.description: text

    Row {
        id: caption
        spacing: 5
        TextLabel {
            id: labelText
            text: tip.label
            color: Theme.textMuted
            font.pixelSize: 12
        }
        Icon {
            anchors.verticalCenter: labelText.verticalCenter
            name: "info"
            color: Theme.textFaint
            size: 13
        }
    }

    HoverHandler { id: hover }

    ToolTip {
        id: bubble
        visible: hover.hovered
        delay: 200
        y: -height - 6
        x: 0
        width: Math.min(260, bubbleText.implicitWidth + leftPadding + rightPadding)
        padding: 8
        contentItem: Text {
            id: bubbleText
            text: tip.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.text
            font.pixelSize: 12
        }
        background: Rectangle {
            radius: 8
            color: Theme.surfaceAlt
            border.color: Theme.border
        }
    }
}
