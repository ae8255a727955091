import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// A line of the offer summary: label and amount; a click opens the amount's editor while the
// offer can be edited.
AbstractButton {
    id: line

    property string label
    property string value
    property string tip
    property bool editable: false
    property bool strong: false

    Layout.fillWidth: true
    implicitHeight: strong ? 44 : 34
    enabled: editable
    hoverEnabled: editable

    ToolTip.visible: hovered && tip !== ""
    ToolTip.text: tip
    ToolTip.delay: 400

    contentItem: RowLayout {
        spacing: 10
        TextLabel {
            Layout.fillWidth: true
            text: line.label
            color: line.strong ? Theme.text : Theme.textMuted
            font.pixelSize: line.strong ? 15 : 13
            font.weight: line.strong ? Font.Bold : Font.Normal
            elide: Text.ElideRight
        }
        TextLabel {
            text: line.value
            color: line.value === "+ dodaj" ? Theme.brandText : Theme.text
            font.pixelSize: line.strong ? 18 : 13
            font.weight: line.strong ? Font.Bold : Font.DemiBold
        }
    }
    background: Rectangle {
        radius: 6
        color: line.hovered ? Theme.hover : "transparent"
    }

    // Enter presses the focused button as Space does.
    Keys.onReturnPressed: line.clicked()
    Keys.onEnterPressed: line.clicked()
    FocusRing {}
}
