import QtQuick
import QtQuick.Layouts
import Wycenix

// A short list of offers on a card: number, title, client, the extra item (status or expiry
// badge) and the value; each row opens its offer. The heading links to `linkTo` when given,
// otherwise it tells how many rows are shown.
Card {
    id: table

    required property AppContext app
    property var offers: []
    property string column: "none" // "status", "validUntil" or "none"
    property int limit: 6
    property string linkTo

    readonly property var shown: offers.slice(0, limit)

    note: linkTo === "" ? String(shown.length) : ""
    actions: [
        LinkText {
            visible: table.linkTo !== ""
            text: "Wszystkie →"
            onClicked: table.app.router.navigate(table.linkTo)
        }
    ]

    TextLabel {
        visible: table.shown.length === 0
        Layout.topMargin: 4
        Layout.bottomMargin: 4
        text: "Brak ofert"
        color: Theme.textFaint
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: table.shown.length > 0
        spacing: 0

        Repeater {
            model: table.shown
            delegate: Rectangle {
                id: row

                required property var modelData
                required property int index

                Layout.fillWidth: true
                implicitHeight: 54
                radius: 8
                color: hover.hovered ? Theme.hover : "transparent"

                HoverHandler {
                    id: hover
                    cursorShape: Qt.PointingHandCursor
                }
                TapHandler {
                    onTapped: table.app.router.navigate("/offers/" + row.modelData.id)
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
                                text: row.modelData.number
                                font.weight: Font.DemiBold
                            }
                            TextLabel {
                                Layout.fillWidth: true
                                text: row.modelData.title
                                color: Theme.textMuted
                                elide: Text.ElideRight
                            }
                        }
                        TextLabel {
                            Layout.fillWidth: true
                            text: row.modelData.client
                            color: Theme.textFaint
                            font.pixelSize: 12
                            elide: Text.ElideRight
                        }
                    }
                    StatusBadge {
                        visible: table.column === "status"
                        status: row.modelData.status
                        label: row.modelData.statusLabel
                    }
                    Rectangle {
                        id: expiryBadge
                        visible: table.column === "validUntil"
                        readonly property color tone: row.modelData.urgent ? Theme.danger : Theme.textMuted
                        implicitWidth: expiry.implicitWidth + 16
                        implicitHeight: expiry.implicitHeight + 6
                        radius: height / 2
                        color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)
                        border.color: Qt.rgba(tone.r, tone.g, tone.b, row.modelData.urgent ? 0.5 : 0.25)
                        TextLabel {
                            id: expiry
                            anchors.centerIn: parent
                            text: row.modelData.validUntil
                            color: row.modelData.urgent ? Theme.dangerText : Theme.textMuted
                            font.pixelSize: 12
                            font.weight: row.modelData.urgent ? Font.DemiBold : Font.Normal
                        }
                    }
                    TextLabel {
                        Layout.preferredWidth: 118
                        horizontalAlignment: Text.AlignRight
                        text: row.modelData.value
                        font.weight: Font.DemiBold
                    }
                }

                Rectangle {
                    visible: row.index < table.shown.length - 1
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
}
