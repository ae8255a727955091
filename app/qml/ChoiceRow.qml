import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// A row of exclusive choices: each {value, label}; `current` is the chosen value.
RowLayout {
    id: choices

    property var options: []
    property string current

    signal chosen(string value)

    spacing: 6

    Repeater {
        model: choices.options
        delegate: AbstractButton {
            id: choice
            required property var modelData
            readonly property bool selected: choices.current === modelData.value
            implicitHeight: 34
            implicitWidth: Math.max(58, label.implicitWidth + 26)
            hoverEnabled: true
            onClicked: choices.chosen(modelData.value)
            contentItem: Text {
                id: label
                text: choice.modelData.label
                textFormat: Text.PlainText
                color: choice.selected ? Theme.text : Theme.textMuted
                font.pixelSize: 13
                font.weight: choice.selected ? Font.DemiBold : Font.Normal
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 8
                color: choice.selected ? Theme.brandSoft : (choice.hovered ? Theme.hover : Theme.surfaceAlt)
                border.color: choice.selected ? Theme.brand : Theme.border
            }
            Keys.onReturnPressed: choice.clicked()
            Keys.onEnterPressed: choice.clicked()
            FocusRing { ringRadius: 11 }
        }
    }
}
