import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// "Klient": the list with "— wybierz —" and every client by company. `choices` are maps id,
// company; `currentId` is "" for no client.
ColumnLayout {
    id: picker

    property var choices: []
    property string currentId

    signal picked(string id)

    spacing: 6

    FieldCaption {
        text: "Klient"
    }

    ComboBox {
        id: box
        Layout.fillWidth: true
        implicitHeight: 36
        model: picker.choices
        textRole: "company"
        valueRole: "id"
        currentIndex: Math.max(0, picker.choices.findIndex(choice => choice.id === picker.currentId))
        onActivated: index => picker.picked(picker.choices[index].id)
        font.pixelSize: 14

        contentItem: Text {
            leftPadding: 10
            rightPadding: 30
            text: box.displayText
            textFormat: Text.PlainText
            font: box.font
            color: box.currentIndex > 0 ? Theme.text : Theme.textFaint
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        indicator: Text {
            x: box.width - width - 12
            anchors.verticalCenter: parent.verticalCenter
            text: "▾"
            color: Theme.textMuted
            font.pixelSize: 12
        }
        background: Rectangle {
            radius: 8
            color: Theme.surfaceAlt
            border.width: box.activeFocus ? 1.5 : 1
            border.color: box.activeFocus ? Theme.brand : Theme.border
        }
        delegate: ItemDelegate {
            id: entry
            required property var modelData
            required property int index
            width: box.width
            highlighted: box.highlightedIndex === index
            contentItem: Text {
                text: entry.modelData.company
                textFormat: Text.PlainText
                font.pixelSize: 14
                color: entry.index === 0 ? Theme.textMuted : Theme.text
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle { color: entry.highlighted ? Theme.hover : "transparent" }
        }
        popup: Popup {
            y: box.height + 4
            width: box.width
            implicitHeight: Math.min(contentItem.implicitHeight + 8, 300)
            padding: 4
            contentItem: ListView {
                clip: true
                implicitHeight: contentHeight
                model: box.popup.visible ? box.delegateModel : null
                currentIndex: box.highlightedIndex
                ScrollIndicator.vertical: ScrollIndicator {}
            }
            background: Rectangle {
                radius: 8
                color: Theme.surface
                border.color: Theme.border
            }
        }
    }
}
