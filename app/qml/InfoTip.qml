import QtQuick
import QtQuick.Controls
import Wycenix

// A label followed by "ⓘ"; resting the pointer on it shows the explanation above it.
Item {
    id: tip

    property string label
    property string text

    implicitWidth: caption.implicitWidth
    implicitHeight: caption.implicitHeight

    TextLabel {
        id: caption
        text: tip.label + " ⓘ"
        color: Theme.textMuted
        font.pixelSize: 12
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
