import QtQuick
import QtQuick.Controls
import Wycenix

// Preset values offered beside a number field, wrapping on narrow forms; the chip equal to
// `current` is highlighted. `presets` are numbers, `suffix` is shown after each.
Flow {
    id: chips

    property var presets: []
    property string suffix
    property var current

    signal chosen(string value)

    spacing: 6

    Repeater {
        model: chips.presets
        delegate: AbstractButton {
            id: chip
            required property var modelData
            readonly property bool selected: Number(chips.current) === modelData
            implicitHeight: 28
            implicitWidth: Math.max(36, label.implicitWidth + 18)
            hoverEnabled: true
            onClicked: chips.chosen(String(modelData))
            contentItem: Text {
                id: label
                text: chip.modelData + chips.suffix
                textFormat: Text.PlainText
                color: chip.selected ? Theme.text : Theme.textMuted
                font.pixelSize: 12
                font.weight: chip.selected ? Font.DemiBold : Font.Normal
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 14
                color: chip.selected ? Theme.brandSoft : (chip.hovered ? Theme.hover : Theme.surfaceAlt)
                border.color: chip.selected ? Theme.brand : Theme.border
            }
            Keys.onReturnPressed: chip.clicked()
            Keys.onEnterPressed: chip.clicked()
            FocusRing { ringRadius: 16 }
        }
    }
}
