import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// The workspace status: a dot, its caption and the short path; a click opens the settings.
AbstractButton {
    id: indicator

    required property AppContext app
    property bool iconsOnly: false

    implicitHeight: iconsOnly ? 40 : 52
    hoverEnabled: true
    onClicked: app.shell.goSettings()

    ToolTip.visible: iconsOnly && hovered
    ToolTip.text: app.shell.workspaceCaption + " — " + app.shell.workspaceLabel
    ToolTip.delay: 300

    contentItem: RowLayout {
        spacing: 10
        Rectangle {
            Layout.leftMargin: indicator.iconsOnly ? (indicator.width - width) / 2 : 14
            Layout.alignment: Qt.AlignVCenter
            width: 9
            height: 9
            radius: 4.5
            color: indicator.app.shell.hasWorkspace ? Theme.accent : Theme.warn
        }
        ColumnLayout {
            visible: !indicator.iconsOnly
            Layout.fillWidth: true
            spacing: 1
            TextLabel {
                text: indicator.app.shell.workspaceCaption
                color: Theme.textFaint
                font.pixelSize: 11
            }
            TextLabel {
                Layout.fillWidth: true
                text: indicator.app.shell.workspaceLabel
                color: Theme.textMuted
                font.pixelSize: 12
                elide: Text.ElideMiddle
            }
        }
    }

    background: Rectangle {
        radius: 9
        color: indicator.hovered ? Theme.hover : Theme.surfaceAlt
        border.color: Theme.border
    }

    // Enter presses the focused button as Space does.
    Keys.onReturnPressed: indicator.clicked()
    Keys.onEnterPressed: indicator.clicked()
    FocusRing {}
}
