import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// The component editor's section "Operacje": one block per machining step with its catalog
// operation and its three times.
Card {
    id: section

    required property Item editor
    readonly property var vm: editor.vm
    readonly property bool locked: editor.locked

    title: "Operacje"
    actions: AppButton {
        visible: !section.locked
        compact: true
        text: "+ Operacja"
        onClicked: section.vm.addStep()
    }

    EditorNote {
        Layout.fillWidth: true
        visible: section.editor.notes.operations.shown === true
        icon: section.editor.notes.operations.warning ? "⚠" : "🤖"
        warning: section.editor.notes.operations.warning === true
        styledText: section.editor.notes.operations.text || ""
        dismissable: !section.locked
        onDismissed: section.vm.dismissAiNote("operations")
    }

    ListView {
        id: steps
        Layout.fillWidth: true
        implicitHeight: contentHeight
        interactive: false
        spacing: 10
        model: section.vm.steps
        delegate: Rectangle {
            id: block
            required property var model
            required property int index
            width: ListView.view.width
            implicitHeight: blockColumn.implicitHeight + 20
            radius: 8
            color: Theme.surfaceAlt
            border.color: Theme.border

            ColumnLayout {
                id: blockColumn
                anchors.fill: parent
                anchors.margins: 10
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    TextLabel {
                        text: (block.index + 1) + "."
                        color: Theme.textFaint
                        font.weight: Font.DemiBold
                    }
                    EditorChoice {
                        Layout.fillWidth: true
                        enabled: !section.locked
                        model: section.vm.operationOptions
                        choice: block.model.choice
                        storedText: block.model.name
                        onChosen: option => section.vm.chooseOperation(block.model.id, option)
                    }
                    IconButton {
                        visible: !section.locked
                        text: "⧉"
                        tip: "Duplikuj operację"
                        onClicked: section.vm.duplicateStep(block.model.id)
                    }
                    IconButton {
                        visible: !section.locked && section.vm.canRemoveStep
                        text: "✕"
                        tip: "Usuń operację"
                        onClicked: section.vm.removeStep(block.model.id)
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    EditorNumberField {
                        objectName: "programmingField"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        caption: "Programowanie (min)"
                        value: block.model.programmingTimeMin
                        readOnly: section.locked
                        write: text => section.vm.setStepNumber(block.model.id, "programmingTimeMin", text)
                    }
                    EditorNumberField {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        caption: "Ustawienie (min)"
                        value: block.model.setupTimeMin
                        readOnly: section.locked
                        write: text => section.vm.setStepNumber(block.model.id, "setupTimeMin", text)
                    }
                    EditorNumberField {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        caption: "Czas/szt (min)"
                        value: block.model.runTimeMinPerPart
                        readOnly: section.locked
                        write: text => section.vm.setStepNumber(block.model.id, "runTimeMinPerPart", text)
                    }
                }
            }
        }
    }
}
