import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// One navigation entry: its line icon and label; only the icon while the sidebar is narrow.
AbstractButton {
    id: entry

    property string label
    property string iconName
    property bool iconsOnly: false
    property bool active: false

    implicitHeight: 40
    hoverEnabled: true

    ToolTip.visible: iconsOnly && hovered
    ToolTip.text: label
    ToolTip.delay: 300

    contentItem: RowLayout {
        spacing: 12
        Icon {
            Layout.leftMargin: entry.iconsOnly ? (entry.width - width) / 2 : 10
            name: entry.iconName
            size: 20
            color: entry.active ? Theme.brand : (entry.hovered ? Theme.text : Theme.textMuted)
        }
        TextLabel {
            visible: !entry.iconsOnly
            Layout.fillWidth: true
            text: entry.label
            elide: Text.ElideRight
            color: entry.active ? Theme.text : Theme.textMuted
            font.weight: entry.active ? Font.DemiBold : Font.Normal
        }
    }

    background: Rectangle {
        radius: 9
        color: entry.active ? Theme.brandSoft : (entry.hovered ? Theme.hover : "transparent")
        Rectangle {
            visible: entry.active
            width: 3
            height: 18
            radius: 2
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.brand
        }
    }

    // Enter presses the focused button as Space does.
    Keys.onReturnPressed: entry.clicked()
    Keys.onEnterPressed: entry.clicked()
    FocusRing {}
}
