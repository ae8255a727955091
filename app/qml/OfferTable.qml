import QtQuick
import QtQuick.Layouts
import Wycenix

// A short list of offers on a card: number, title, client, the extra item (status or expiry
// badge) and the value; each row opens its offer. `offers` is the list model of exactly the rows
// to show (the dashboard's model keeps it short, so the view is as high as all of them). The
// heading links to `linkTo` when given, otherwise it tells how many rows are shown.
Card {
    id: table

    required property AppContext app
    property RecordListModel offers
    property string column: "none" // "status", "validUntil" or "none"
    property string linkTo

    readonly property int count: offers ? offers.count : 0
    readonly property int rowHeight: 54

    note: linkTo === "" ? String(count) : ""
    actions: [
        LinkText {
            visible: table.linkTo !== ""
            text: "Wszystkie →"
            onClicked: table.app.router.navigate(table.linkTo)
        }
    ]

    TextLabel {
        visible: table.count === 0
        Layout.topMargin: 4
        Layout.bottomMargin: 4
        text: "Brak ofert"
        color: Theme.textFaint
    }

    ListView {
        Layout.fillWidth: true
        Layout.preferredHeight: table.count * table.rowHeight
        visible: table.count > 0
        interactive: false
        model: table.offers
        delegate: Rectangle {
            id: row

            required property var model
            required property int index

            width: ListView.view.width
            implicitHeight: table.rowHeight
            radius: 8
            color: hover.hovered ? Theme.hover : "transparent"

            HoverHandler {
                id: hover
                cursorShape: Qt.PointingHandCursor
            }
            TapHandler {
                onTapped: table.app.router.navigate("/offers/" + row.model.id)
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                spacing: 12

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        TextLabel {
                            text: row.model.number
                            font.weight: Font.DemiBold
                        }
                        TextLabel {
                            Layout.fillWidth: true
                            text: row.model.title
                            color: Theme.textMuted
                            elide: Text.ElideRight
                        }
                    }
                    TextLabel {
                        Layout.fillWidth: true
                        text: row.model.client
                        color: Theme.textFaint
                        font.pixelSize: 12
                        elide: Text.ElideRight
                    }
                }
                StatusBadge {
                    // A status is short and says most: the title gives way first.
                    Layout.minimumWidth: implicitWidth
                    visible: table.column === "status"
                    status: row.model.status
                    label: row.model.statusLabel
                }
                Rectangle {
                    id: expiryBadge
                    visible: table.column === "validUntil"
                    readonly property color tone: row.model.urgent ? Theme.danger : Theme.textMuted
                    implicitWidth: expiry.implicitWidth + 16
                    implicitHeight: expiry.implicitHeight + 6
                    radius: height / 2
                    color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)
                    border.color: Qt.rgba(tone.r, tone.g, tone.b, row.model.urgent ? 0.5 : 0.25)
                    TextLabel {
                        id: expiry
                        anchors.centerIn: parent
                        text: row.model.validUntil
                        color: row.model.urgent ? Theme.dangerText : Theme.textMuted
                        font.pixelSize: 12
                        font.weight: row.model.urgent ? Font.DemiBold : Font.Normal
                    }
                }
                TextLabel {
                    Layout.preferredWidth: 118
                    horizontalAlignment: Text.AlignRight
                    text: row.model.value
                    font.weight: Font.DemiBold
                }
            }

            Rectangle {
                visible: row.index < table.count - 1
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                anchors.bottom: parent.bottom
                height: 1
                color: Theme.border
                opacity: 0.6
            }
        }
    }
}
