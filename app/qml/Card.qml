import QtQuick
import QtQuick.Layouts
import Wycenix

// A titled surface; its children are laid out in a column under the title.
Rectangle {
    id: card

    property string title
    property string note
    property alias actions: actionRow.data
    default property alias content: body.data

    implicitWidth: column.implicitWidth + 40
    implicitHeight: column.implicitHeight + 40
    radius: Theme.radius + 2
    color: Theme.surface
    border.color: Theme.border

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 20
        spacing: 14

        RowLayout {
            visible: card.title !== ""
            Layout.fillWidth: true
            // A card stretched by its row gives the room to its body, the title stays on top.
            Layout.fillHeight: false
            Layout.minimumHeight: 30
            Layout.preferredHeight: 30
            spacing: 8
            TextLabel {
                text: card.title
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            TextLabel {
                visible: card.note !== ""
                Layout.fillWidth: true
                text: card.note
                color: Theme.textFaint
                font.pixelSize: 13
                elide: Text.ElideRight
            }
            Item {
                visible: card.note === ""
                Layout.fillWidth: true
            }
            RowLayout {
                id: actionRow
                spacing: 8
            }
        }

        ColumnLayout {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 12
        }
    }
}
