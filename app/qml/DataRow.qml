import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// One line of a read-only table. Each cell is a text, {status, label} for a status badge, or
// {progress, complete} for an order's progress badge;
// `columns` gives each column {width, min, fill} and one more for the row's own items (buttons),
// `alignments` "right" where figures line up. The columns share the width by priority: each
// starts at its `min`, the `fill` columns (the names) get their `width` first, then the others,
// and what is left goes to the `fill` columns. A text too long for its cell ends in "…" and
// shows whole in a tooltip. A click elsewhere on the row signals `clicked`; a header line
// shows small capitals and does not react.
Rectangle {
    id: row

    property var cells: []
    property var columns: []
    property var alignments: []
    property bool header: false
    property bool strongFirst: false
    // The keyboard's row in a list that has the focus.
    property bool current: false
    default property alias trailing: trailingRow.data

    signal clicked

    readonly property int margins: 20
    readonly property var widths: shareWidth(columns, width - margins - layout.spacing * (columns.length - 1))
    // The narrowest the row can be with every column at its `min`.
    readonly property int leastWidth: columns.reduce((sum, column) => sum + (column.min ?? column.width), 0)
                                      + margins + layout.spacing * (columns.length - 1)

    function shareWidth(columns, available) {
        const widths = columns.map(column => column.min ?? column.width)
        let spare = available - widths.reduce((sum, w) => sum + w, 0)
        for (const names of [true, false]) {
            const growing = columns.map((column, i) => (column.fill === true) === names ? column.width - widths[i] : 0)
            const wanted = growing.reduce((sum, w) => sum + w, 0)
            const share = wanted > 0 ? Math.min(1, Math.max(0, spare) / wanted) : 0
            growing.forEach((w, i) => widths[i] += Math.floor(w * share))
            spare -= Math.floor(wanted * share)
        }
        const fills = columns.filter(column => column.fill === true).length
        columns.forEach((column, i) => {
            if (column.fill === true && spare > 0)
                widths[i] += Math.floor(spare / fills)
        })
        return widths
    }

    implicitHeight: header ? 32 : 46
    radius: 8
    color: !header && (area.containsMouse || current) ? Theme.hover : "transparent"
    border.width: current ? 1 : 0
    border.color: Theme.brand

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
        id: layout
        anchors.fill: parent
        anchors.leftMargin: row.margins / 2
        anchors.rightMargin: row.margins / 2
        spacing: 6

        Repeater {
            model: row.cells.length
            delegate: Loader {
                id: cell
                required property int index
                readonly property var content: row.cells[index]
                Layout.preferredWidth: row.widths[index] ?? 0
                Layout.maximumWidth: row.widths[index] ?? 0
                sourceComponent: typeof content !== "object" || content === null ? textCell
                                 : content.progress !== undefined ? progressCell : badgeCell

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
                        ToolTip.visible: truncated && cellHover.hovered
                        ToolTip.text: text
                        ToolTip.delay: 400
                        HoverHandler { id: cellHover }
                    }
                }
                Component {
                    id: progressCell
                    Item {
                        implicitWidth: progress.implicitWidth
                        implicitHeight: progress.implicitHeight
                        ProgressBadge {
                            id: progress
                            anchors.verticalCenter: parent.verticalCenter
                            text: cell.content.progress
                            complete: cell.content.complete
                        }
                    }
                }
                Component {
                    id: badgeCell
                    // Set off from a right-aligned figure before it.
                    Item {
                        implicitWidth: badge.implicitWidth + 8
                        implicitHeight: badge.implicitHeight
                        StatusBadge {
                            id: badge
                            anchors.fill: parent
                            anchors.leftMargin: 8
                            status: cell.content.status
                            label: cell.content.label
                        }
                    }
                }
            }
        }
        Item {
            Layout.preferredWidth: row.widths[row.cells.length] ?? 0
            Layout.fillWidth: true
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
