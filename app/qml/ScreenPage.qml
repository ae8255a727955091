import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// A screen's scrolling page: heading, sub-heading and the content in a column of limited width.
Flickable {
    id: page

    property string title
    property string subtitle
    property int maxWidth: 1320
    default property alias content: column.data
    // Narrow windows keep more of their width for the content.
    readonly property int sideMargin: width < 1000 ? 20 : 32

    clip: true
    contentWidth: width
    contentHeight: frame.implicitHeight + 64
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    ColumnLayout {
        id: frame
        x: Math.max(page.sideMargin, (page.width - width) / 2)
        y: 28
        width: Math.min(page.maxWidth, page.width - 2 * page.sideMargin)
        spacing: 20

        ColumnLayout {
            visible: page.title !== ""
            spacing: 4
            TextLabel {
                text: page.title
                font.pixelSize: 26
                font.weight: Font.Bold
            }
            TextLabel {
                visible: page.subtitle !== ""
                text: page.subtitle
                color: Theme.textMuted
            }
        }

        ColumnLayout {
            id: column
            Layout.fillWidth: true
            spacing: 20
        }
    }
}
