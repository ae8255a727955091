import QtQuick
import QtQuick.Layouts
import Wycenix

// The guide's steps: a dot, the symbol and the label; done, active or skipped.
ColumnLayout {
    id: list

    property var steps: []

    spacing: 2

    Repeater {
        model: list.steps
        delegate: Rectangle {
            id: item
            required property var modelData
            readonly property string state_: modelData.state
            Layout.fillWidth: true
            implicitHeight: 38
            radius: 8
            color: state_ === "active" ? Theme.brandSoft : "transparent"

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 10
                Rectangle {
                    width: 8
                    height: 8
                    radius: 4
                    color: item.state_ === "active" ? Theme.brand
                         : item.state_ === "done" ? Theme.accent
                         : item.state_ === "skipped" ? Theme.textFaint : "transparent"
                    border.color: item.state_ === "pending" ? Theme.textFaint : "transparent"
                }
                Text {
                    Layout.preferredWidth: 20
                    horizontalAlignment: Text.AlignHCenter
                    text: item.modelData.symbol
                    textFormat: Text.PlainText
                    font.family: "Noto Color Emoji"
                    font.pixelSize: 15
                    opacity: item.state_ === "skipped" ? 0.45 : 1
                }
                TextLabel {
                    Layout.fillWidth: true
                    text: item.modelData.label
                    color: item.state_ === "active" ? Theme.text
                         : item.state_ === "skipped" ? Theme.textFaint : Theme.textMuted
                    font.weight: item.state_ === "active" ? Font.DemiBold : Font.Normal
                    elide: Text.ElideRight
                }
                TextLabel {
                    visible: item.state_ === "skipped"
                    text: "pominięto"
                    color: Theme.textFaint
                    font.pixelSize: 11
                    font.italic: true
                }
                TextLabel {
                    visible: item.state_ === "done"
                    text: "✓"
                    color: Theme.accentText
                    font.pixelSize: 13
                }
            }
        }
    }
}
