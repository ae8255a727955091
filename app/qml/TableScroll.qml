import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// The rows of a table on a card. When the card is narrower than the columns' smallest widths
// (`minimumWidth`, a row's `leastWidth`), the rows scroll sideways instead of running past it.
// Given less height than its rows want, the column gets that height (a ListView in it scrolls).
Flickable {
    id: scroller

    property int minimumWidth: 0
    default property alias rows: rowColumn.data

    Layout.fillWidth: true
    implicitHeight: rowColumn.implicitHeight + (contentWidth > width ? 14 : 0)
    contentWidth: Math.max(width, minimumWidth)
    contentHeight: rowColumn.height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentWidth > width
    clip: true
    // Always shown while the rows are wider, so that the hidden columns are not a secret.
    ScrollBar.horizontal: ScrollBar { policy: scroller.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

    ColumnLayout {
        id: rowColumn
        width: scroller.contentWidth
        height: scroller.height - (scroller.interactive ? 14 : 0)
        spacing: 12
    }
}
