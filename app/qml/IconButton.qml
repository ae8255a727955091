import QtQuick
import QtQuick.Controls
import Wycenix

// A small borderless button with a symbol and a tooltip ("✕" of table rows).
AbstractButton {
    id: button

    property string tip
    property color tint: Theme.textMuted

    implicitWidth: 30
    implicitHeight: 30
    hoverEnabled: true

    ToolTip.visible: hovered && tip !== ""
    ToolTip.text: tip
    ToolTip.delay: 400

    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        color: button.hovered ? Theme.dangerText : button.tint
        font.pixelSize: 14
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 7
        color: button.hovered ? Theme.hover : "transparent"
    }

    // Enter presses the focused button as Space does.
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    FocusRing { ringRadius: 10 }
}
