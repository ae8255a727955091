import QtQuick
import QtQuick.Controls
import Wycenix

// One exclusive choice of a row of them: highlighted while selected; a dimmed one can still be
// chosen and says why it is dimmed when the pointer rests on it.
AbstractButton {
    id: choice

    property bool selected: false
    property bool dimmed: false
    property string tip

    implicitHeight: 34
    implicitWidth: Math.max(58, label.implicitWidth + 26)
    hoverEnabled: true
    opacity: dimmed && !selected ? 0.45 : 1
    contentItem: Text {
        id: label
        text: choice.text
        textFormat: Text.PlainText
        color: choice.selected ? Theme.text : Theme.textMuted
        font.pixelSize: 13
        font.weight: choice.selected ? Font.DemiBold : Font.Normal
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 8
        color: choice.selected ? Theme.brandSoft : (choice.hovered ? Theme.hover : Theme.surfaceAlt)
        border.color: choice.selected ? Theme.brand : Theme.border
    }
    ToolTip.visible: tip !== "" && hovered
    ToolTip.text: tip
    ToolTip.delay: 300
    Keys.onReturnPressed: choice.clicked()
    Keys.onEnterPressed: choice.clicked()
    FocusRing { ringRadius: 11 }
}
