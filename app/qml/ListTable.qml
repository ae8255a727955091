import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// A read-only table over a list model (RecordListModel): the header row stays while the rows
// scroll, and the ListView builds delegates only for the rows in view. Its implicit height holds
// every row; laid out with less, the rows scroll. `delegate` makes one DataRow per row
// (`width: ListView.view.width`, `current: ListView.isCurrentItem && ListView.view.activeFocus`).
//
// With the focus, arrows, Page Up/Down and Home/End move the current row and Enter or Return
// signals `activated`. The current row follows its record, not its position: when the list is
// made anew (another filter or search) it is found again by id.
TableScroll {
    id: table

    property alias model: list.model
    property alias delegate: list.delegate
    property alias view: list
    property var headerCells: []
    property var columns: []
    property var alignments: []
    // Rows are DataRows: 46 high, 12 apart.
    readonly property int rowHeight: 46
    readonly property int rowSpacing: 12
    // The record of the current row, set by the keyboard.
    property string currentId

    signal activated(int row)

    function moveTo(row) {
        if (list.count === 0)
            return
        list.currentIndex = Math.max(0, Math.min(list.count - 1, row))
        list.positionViewAtIndex(list.currentIndex, ListView.Contain)
        currentId = model.idAt(list.currentIndex)
    }

    minimumWidth: header.leastWidth

    DataRow {
        id: header
        Layout.fillWidth: true
        header: true
        cells: table.headerCells
        columns: table.columns
        alignments: table.alignments
    }

    ListView {
        id: list

        readonly property int pageRows: Math.max(1, Math.floor(height / (table.rowHeight + table.rowSpacing)))

        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: count > 0 ? count * table.rowHeight + (count - 1) * table.rowSpacing : 0
        clip: true
        spacing: table.rowSpacing
        boundsBehavior: Flickable.StopAtBounds
        activeFocusOnTab: true
        keyNavigationEnabled: false
        currentIndex: -1
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Keys.onPressed: event => {
            const moves = {
                [Qt.Key_Up]: list.currentIndex - 1,
                [Qt.Key_Down]: list.currentIndex + 1,
                [Qt.Key_PageUp]: list.currentIndex - list.pageRows,
                [Qt.Key_PageDown]: list.currentIndex + list.pageRows,
                [Qt.Key_Home]: 0,
                [Qt.Key_End]: list.count - 1
            }
            if (event.key in moves) {
                table.moveTo(moves[event.key])
                event.accepted = true
            } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && list.currentIndex >= 0) {
                table.activated(list.currentIndex)
                event.accepted = true
            }
        }

        Connections {
            target: list.model
            // A new list: the current row is wherever its record is now, or none.
            function onModelReset() {
                Qt.callLater(() => list.currentIndex = table.currentId === "" ? -1 : list.model.indexOf(table.currentId))
            }
        }
    }
}
