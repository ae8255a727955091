import QtQuick
import QtQuick.Controls
import Wycenix

// A small square button of the sidebar with a tooltip.
AbstractButton {
    id: button

    property string tip
    property bool emoji: false

    implicitWidth: 34
    implicitHeight: 34
    hoverEnabled: true

    ToolTip.visible: hovered && tip !== ""
    ToolTip.text: tip
    ToolTip.delay: 400

    contentItem: Text {
        text: button.text
        color: Theme.textMuted
        font.pixelSize: button.emoji ? 15 : 16
        font.family: button.emoji ? "Noto Color Emoji" : Theme.fontFamily
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
    }
    background: Rectangle {
        radius: 8
        color: button.hovered ? Theme.hover : "transparent"
        border.color: Theme.border
        border.width: 1
    }

    // Enter presses the focused button as Space does.
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    FocusRing { ringRadius: 11 }
}
