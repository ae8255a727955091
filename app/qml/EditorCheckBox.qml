import QtQuick
import QtQuick.Controls
import Wycenix

// A check box in the program's colours.
CheckBox {
    id: box

    spacing: 10
    font.pixelSize: 13
    hoverEnabled: true

    indicator: Rectangle {
        x: box.leftPadding
        y: (box.height - height) / 2
        implicitWidth: 18
        implicitHeight: 18
        radius: 5
        color: box.checked ? Theme.brand : Theme.surfaceAlt
        border.color: box.checked ? Theme.brand : (box.hovered ? Theme.brand : Theme.border)
        opacity: box.enabled ? 1 : 0.6
        Text {
            anchors.centerIn: parent
            visible: box.checked
            text: "✓"
            color: Theme.onBrand
            font.pixelSize: 12
            font.weight: Font.Bold
        }
    }
    contentItem: Text {
        leftPadding: box.indicator.width + box.spacing
        text: box.text
        textFormat: Text.PlainText
        font: box.font
        color: box.checked ? Theme.text : Theme.textMuted
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    FocusRing { ringRadius: 8 }
}
