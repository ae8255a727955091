import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// One header fact of an offer: an icon, a caption and the value in bold; a button that opens the
// field's editor while the offer can be edited, plain text otherwise.
AbstractButton {
    id: chip

    property string symbol
    property string caption
    property string value
    property bool editable: false

    implicitHeight: 34
    implicitWidth: row.implicitWidth + 24
    hoverEnabled: editable
    enabled: editable

    contentItem: RowLayout {
        id: row
        spacing: 6
        TextLabel {
            visible: chip.symbol !== ""
            text: chip.symbol
            font.pixelSize: 13
        }
        TextLabel {
            visible: chip.caption !== ""
            text: chip.caption
            color: Theme.textMuted
            font.pixelSize: 13
        }
        TextLabel {
            text: chip.value
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
    }
    background: Rectangle {
        radius: 17
        color: chip.hovered ? Theme.hover : Theme.surfaceAlt
        border.color: chip.hovered ? Theme.brand : Theme.border
    }

    // Enter presses the focused button as Space does.
    Keys.onReturnPressed: chip.clicked()
    Keys.onEnterPressed: chip.clicked()
    FocusRing {}
}
