import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// One button per production status, in their order; the line's current status is highlighted in
// its colour, `columns` to a line. `withMarks` puts each status's mark before its label; without
// `labelled` the mark stands alone and the label shows in a tooltip. The buttons take no focus, so
// a field that holds it (the scanner's) keeps it. Under them, the failure of the last write.
ColumnLayout {
    id: buttons

    property var statuses: []
    property string current
    property bool withMarks: false
    property bool labelled: true
    property bool compact: true
    property string error
    property int columns: 4

    signal chosen(string status)

    spacing: 4

    GridLayout {
        columns: buttons.columns
        columnSpacing: 4
        rowSpacing: 4
        Repeater {
            model: buttons.statuses
            delegate: AbstractButton {
                id: button
                required property var modelData
                readonly property bool selected: modelData.value === buttons.current
                readonly property color tone: Theme.statusColors[modelData.value] || Theme.textFaint

                objectName: "status-" + modelData.value
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                Layout.fillWidth: true
                implicitHeight: buttons.compact ? 26 : 34
                implicitWidth: label.implicitWidth + (buttons.compact ? 14 : 22)
                text: !buttons.labelled ? modelData.mark
                      : (buttons.withMarks ? modelData.mark + " " : "") + modelData.label
                ToolTip.visible: !buttons.labelled && hovered
                ToolTip.text: modelData.label
                ToolTip.delay: 300
                Accessible.name: modelData.label
                onClicked: buttons.chosen(modelData.value)

                contentItem: Text {
                    id: label
                    text: button.text
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: Theme.fontFamily
                    font.pixelSize: buttons.compact ? 11 : 13
                    font.weight: button.selected ? Font.DemiBold : Font.Normal
                    color: button.selected ? (Theme.statusTextColors[button.modelData.value] || Theme.text)
                                           : Theme.textMuted
                }
                background: Rectangle {
                    radius: 7
                    color: button.selected ? Qt.rgba(button.tone.r, button.tone.g, button.tone.b, 0.18)
                                           : (button.hovered ? Theme.hover : Theme.surfaceAlt)
                    border.width: button.selected ? 1.5 : 1
                    border.color: button.selected ? button.tone : Theme.border
                }
            }
        }
    }
    TextLabel {
        Layout.fillWidth: true
        Layout.maximumWidth: Math.max(buttons.width, 200)
        visible: buttons.error !== ""
        text: buttons.error
        color: Theme.dangerText
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
}
