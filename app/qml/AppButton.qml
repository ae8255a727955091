import QtQuick
import QtQuick.Controls
import Wycenix

// The program's button: primary (brand gradient), plain (outlined) or danger.
Button {
    id: button

    property bool primary: false
    property bool danger: false
    property bool compact: false

    implicitHeight: compact ? 30 : 36
    leftPadding: compact ? 10 : 16
    rightPadding: compact ? 10 : 16
    hoverEnabled: true
    font.pixelSize: compact ? 12 : 13
    font.weight: Font.DemiBold

    contentItem: Text {
        text: button.text
        font: button.font
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        opacity: button.enabled ? 1 : 0.55
        color: button.primary ? Theme.onBrand : (button.danger ? Theme.dangerText : Theme.text)
    }

    background: Rectangle {
        radius: 8
        opacity: button.enabled ? 1 : 0.5
        border.width: button.primary ? 0 : 1
        border.color: button.danger ? Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.5) : Theme.border
        color: button.primary ? Theme.brand : (button.hovered ? Theme.hover : Theme.surfaceAlt)
        gradient: button.primary ? brandGradient : null

        Gradient {
            id: brandGradient
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: button.down ? Qt.darker(Theme.brand, 1.15) : Theme.brand }
            GradientStop { position: 1; color: button.down ? Qt.darker(Theme.violet, 1.15) : Theme.violet }
        }
    }

    // Enter presses the focused button as Space does.
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    FocusRing { ringRadius: 11 }
}
