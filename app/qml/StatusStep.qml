import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// One step of an offer's status bar: done, active or pending, in the colour of its status.
AbstractButton {
    id: step

    required property var modelData
    property color tone: Theme.brand
    readonly property string stepState: modelData.state

    implicitHeight: 58
    implicitWidth: Math.max(150, content.implicitWidth + leftPadding + rightPadding)
    leftPadding: 12
    rightPadding: 16
    enabled: modelData.enabled
    hoverEnabled: true

    ToolTip.visible: hovered
    ToolTip.text: modelData.tip
    ToolTip.delay: 400

    contentItem: RowLayout {
        id: content
        spacing: 10
        Rectangle {
            implicitWidth: 30
            implicitHeight: 30
            radius: 15
            color: step.stepState === "pending" ? "transparent" : step.tone
            border.width: step.stepState === "pending" ? 1.5 : 0
            border.color: Theme.border
            Text {
                anchors.centerIn: parent
                text: step.stepState === "done" ? "✓" : step.modelData.icon
                textFormat: Text.PlainText
                color: step.stepState === "pending" ? Theme.textFaint : "white"
                font.pixelSize: 14
                font.weight: Font.Bold
            }
        }
        ColumnLayout {
            spacing: 1
            TextLabel {
                text: step.modelData.label
                font.pixelSize: 13
                font.weight: step.stepState === "active" ? Font.Bold : Font.DemiBold
                color: step.stepState === "pending" ? Theme.textMuted : Theme.text
            }
            TextLabel {
                text: step.modelData.caption
                font.pixelSize: 11
                color: Theme.textFaint
            }
        }
    }
    background: Rectangle {
        radius: 10
        color: step.stepState === "active" ? Qt.rgba(step.tone.r, step.tone.g, step.tone.b, 0.14)
                                       : (step.hovered && step.enabled ? Theme.hover : "transparent")
        border.color: step.stepState === "active" ? step.tone : "transparent"
    }

    // Enter presses the focused button as Space does.
    Keys.onReturnPressed: step.clicked()
    Keys.onEnterPressed: step.clicked()
    FocusRing {}
}
