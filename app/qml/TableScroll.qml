import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// The rows of a table on a card. When the card is narrower than the columns' smallest widths
// (`minimumWidth`, a row's `leastWidth`), the rows scroll sideways instead of running past it.
Flickable {
    id: scroller

    property int minimumWidth: 0
    default property alias rows: rowColumn.data

    Layout.fillWidth: true
    implicitHeight: rowColumn.implicitHeight + (contentWidth > width ? 14 : 0)
    contentWidth: Math.max(width, minimumWidth)
    contentHeight: rowColumn.implicitHeight
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentWidth > width
    clip: true
    ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }

    ColumnLayout {
        id: rowColumn
        width: scroller.contentWidth
        spacing: 12
    }
}
