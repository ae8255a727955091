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
        delegate: ChoiceChip {
            required property var modelData
            text: modelData.label
            selected: choices.current === modelData.value
            onClicked: choices.chosen(modelData.value)
        }
    }
}
