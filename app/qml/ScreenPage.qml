import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// A screen's scrolling page: heading, sub-heading and the content in a column of limited width.
// A list screen (`fitsHeight`) does not scroll as a page: the content column reaches down to the
// bottom margin, and its table (Layout.fillHeight, at most its implicit height) scrolls the rows
// it has no room for, so the table's ListView has a bounded height and builds only the rows in
// view.
Flickable {
    id: page

    property string title
    property string subtitle
    property int maxWidth: 1320
    property bool fitsHeight: false
    readonly property int bottomMargin: 36
    default property alias content: column.data
    // Narrow windows keep more of their width for the content.
    readonly property int sideMargin: width < 1000 ? 20 : 32

    clip: true
    contentWidth: width
    contentHeight: fitsHeight ? height : frame.y + frame.implicitHeight + bottomMargin
    interactive: !fitsHeight
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    ColumnLayout {
        id: frame
        x: Math.max(page.sideMargin, (page.width - width) / 2)
        y: 28
        width: Math.min(page.maxWidth, page.width - 2 * page.sideMargin)
        // The filler's spacing is taken from below the bottom margin.
        height: page.fitsHeight ? page.height - y - page.bottomMargin + spacing : implicitHeight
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
            Layout.fillHeight: page.fitsHeight
            spacing: 20
        }

        // Takes the height that a short list does not need.
        Item {
            visible: page.fitsHeight
            Layout.fillHeight: true
        }
    }
}
