import QtQuick
import QtQuick.Layouts
import Wycenix

// One line of a read-only table. Each cell is a text, or {status, label} for a status badge;
// `widths` gives each column's width (0 fills) and `alignments` "right" where figures line up.
// The row's own items (buttons) go into the last column. A click elsewhere on the row signals
// `clicked`; a header line shows small capitals and does not react.
Rectangle {
    id: row

    property var cells: []
    property var widths: []
    property var alignments: []
    property bool header: false
    property bool strongFirst: false
    default property alias trailing: trailingRow.data

    signal clicked

    implicitHeight: header ? 32 : 46
    radius: 8
    color: !header && area.containsMouse ? Theme.hover : "transparent"

    // Under the cells and the buttons, so the buttons keep their own clicks.
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: !row.header
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.clicked()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 10

        Repeater {
            model: row.cells.length
            delegate: Loader {
                id: cell
                required property int index
                readonly property var content: row.cells[index]
                Layout.fillWidth: row.widths[index] === 0
                Layout.preferredWidth: row.widths[index] === 0 ? 120 : row.widths[index]
                Layout.minimumWidth: row.widths[index] === 0 ? 60 : row.widths[index]
                sourceComponent: typeof content === "object" && content !== null ? badgeCell : textCell

                Component {
                    id: textCell
                    TextLabel {
                        text: cell.content
                        elide: Text.ElideRight
                        horizontalAlignment: row.alignments[cell.index] === "right" ? Text.AlignRight : Text.AlignLeft
                        color: row.header ? Theme.textFaint : Theme.text
                        font.pixelSize: row.header ? 11 : 14
                        font.weight: row.header || (row.strongFirst && cell.index === 0) ? Font.DemiBold : Font.Normal
                        font.capitalization: row.header ? Font.AllUppercase : Font.MixedCase
                        font.letterSpacing: row.header ? 0.4 : 0
                    }
                }
                Component {
                    id: badgeCell
                    StatusBadge {
                        status: cell.content.status
                        label: cell.content.label
                    }
                }
            }
        }
        Item {
            Layout.preferredWidth: row.widths[row.cells.length] || 0
            Layout.minimumWidth: row.widths[row.cells.length] || 0
            Layout.fillHeight: true
            Row {
                id: trailingRow
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
            }
        }
    }

    Rectangle {
        visible: !row.header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.border
        opacity: 0.6
    }
}
