import QtQuick
import QtQuick.Controls
import Wycenix

// A catalog list of the component editor: `choice` is the selected entry, -1 for a stored name
// the catalog lacks, which then shows as itself (`storedText`). Picking an entry only asks the
// model (`chosen`); the selection follows what the model holds.
ComboBox {
    id: list

    property int choice: 0
    property string storedText

    signal chosen(int index)

    implicitHeight: 36
    currentIndex: choice
    displayText: choice < 0 ? storedText : currentText
    font.pixelSize: 13
    onActivated: index => {
        list.chosen(index)
        list.currentIndex = Qt.binding(() => list.choice)
    }

    contentItem: Text {
        leftPadding: 10
        rightPadding: list.indicator.width + 4
        text: list.displayText
        textFormat: Text.PlainText
        font: list.font
        color: Theme.text
        opacity: list.enabled ? 1 : 0.7
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    indicator: Text {
        x: list.width - width - 10
        y: (list.height - height) / 2
        text: "▾"
        color: Theme.textMuted
        font.pixelSize: 13
        visible: list.enabled
    }
    background: Rectangle {
        radius: 8
        color: Theme.surfaceAlt
        border.width: list.activeFocus ? 1.5 : 1
        border.color: list.activeFocus ? Theme.brand : Theme.border
    }
    delegate: ItemDelegate {
        id: entry
        required property var modelData
        required property int index
        width: ListView.view ? ListView.view.width : list.width
        highlighted: list.highlightedIndex === index
        contentItem: Text {
            text: entry.modelData
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Theme.text
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: entry.highlighted ? Theme.hover : "transparent"
        }
    }
    popup.background: Rectangle {
        radius: 8
        color: Theme.surface
        border.color: Theme.border
    }
}
