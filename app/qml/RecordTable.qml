import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// An editable table of records. Each column is {field, title, kind: "text" | "number" |
// "active", width (0 fills), placeholder, required, minimum}. Rows come from a RecordListModel.
// It sits in a scrolling page, so its ListView shows at most `visibleRows` rows and scrolls the
// rest under the header: only the rows in view are built.
ColumnLayout {
    id: table

    property var rows
    property var columns: []
    property string emptyText
    property string activeId
    property string activeTip
    property int visibleRows: 12
    readonly property int rowHeight: 36
    readonly property bool scrolls: rowList.count > visibleRows
    // Room for the rows' scroll bar beside the buttons.
    readonly property int scrollBarRoom: scrolls ? 12 : 0

    signal edited(string id, string field, string text)
    signal removeRequested(string id)
    signal activated(string id)

    spacing: 6

    TextLabel {
        visible: table.rows.count === 0 && table.emptyText !== ""
        Layout.fillWidth: true
        text: table.emptyText
        color: Theme.textFaint
        wrapMode: Text.Wrap
    }

    RowLayout {
        visible: table.rows.count > 0
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: table.columns
            delegate: TextLabel {
                required property var modelData
                Layout.fillWidth: modelData.width === 0
                Layout.preferredWidth: modelData.width === 0 ? 80 : modelData.width
                text: modelData.title
                color: Theme.textFaint
                font.pixelSize: 11
                font.weight: Font.DemiBold
                font.capitalization: Font.AllUppercase
                elide: Text.ElideRight
                horizontalAlignment: modelData.kind === "active" ? Text.AlignHCenter : Text.AlignLeft
            }
        }
        Item { implicitWidth: 30 + table.scrollBarRoom }
    }

    ListView {
        id: rowList
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(count, table.visibleRows) * (table.rowHeight + spacing) - (count > 0 ? spacing : 0)
        visible: count > 0
        clip: true
        spacing: 6
        boundsBehavior: Flickable.StopAtBounds
        model: table.rows
        ScrollBar.vertical: ScrollBar { policy: table.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

        delegate: RowLayout {
            id: row
            required property var model
            width: ListView.view.width - table.scrollBarRoom
            height: table.rowHeight
            spacing: 8

            Repeater {
                model: table.columns
                delegate: Loader {
                    id: cell
                    required property var modelData
                    Layout.fillWidth: modelData.width === 0
                    Layout.preferredWidth: modelData.width === 0 ? 80 : modelData.width
                    sourceComponent: modelData.kind === "active" ? activeCell : textCell

                    Component {
                        id: textCell
                        AppTextField {
                            value: row.model[cell.modelData.field]
                            number: cell.modelData.kind === "number"
                            placeholderText: cell.modelData.placeholder || ""
                            invalid: cell.modelData.required === true && text.trim() === ""
                                     || (cell.modelData.minimum !== undefined
                                         && (text === "" || Number(text.replace(",", ".")) < cell.modelData.minimum))
                            onEdited: text => table.edited(row.model.id, cell.modelData.field, text)
                        }
                    }
                    Component {
                        id: activeCell
                        Item {
                            implicitHeight: 36
                            AbstractButton {
                                id: radio
                                readonly property bool chosen: table.activeId === row.model.id
                                anchors.centerIn: parent
                                implicitWidth: 20
                                implicitHeight: 20
                                hoverEnabled: true
                                onClicked: table.activated(row.model.id)
                                ToolTip.visible: hovered && table.activeTip !== ""
                                ToolTip.text: table.activeTip
                                ToolTip.delay: 400
                                background: Rectangle {
                                    radius: 10
                                    color: "transparent"
                                    border.width: 1.5
                                    border.color: radio.chosen ? Theme.accent : (radio.hovered ? Theme.textMuted : Theme.textFaint)
                                    Rectangle {
                                        anchors.centerIn: parent
                                        visible: radio.chosen
                                        width: 10
                                        height: 10
                                        radius: 5
                                        color: Theme.accent
                                    }
                                }
                            }
                        }
                    }
                }
            }

            IconButton {
                text: "✕"
                tip: "Usuń"
                onClicked: table.removeRequested(row.model.id)
            }
        }
    }
}
