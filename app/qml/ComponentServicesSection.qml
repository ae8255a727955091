import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// The component editor's section of external services: one row per catalog service; a checked
// one takes its amounts, typed in the base currency.
Card {
    id: section

    required property Item editor
    readonly property var vm: editor.vm
    readonly property bool locked: editor.locked

    title: "Usługi zewnętrzne / obróbka cieplna"

    EditorNote {
        Layout.fillWidth: true
        visible: section.editor.notes.services.shown === true
        icon: section.editor.notes.services.warning ? "⚠" : "🤖"
        warning: section.editor.notes.services.warning === true
        styledText: section.editor.notes.services.text || ""
        dismissable: !section.locked
        onDismissed: section.vm.dismissAiNote("services")
    }

    ListView {
        Layout.fillWidth: true
        implicitHeight: contentHeight
        interactive: false
        spacing: 4
        model: section.vm.services
        delegate: RowLayout {
            id: service
            required property var model
            width: ListView.view.width
            spacing: 10
            EditorCheckBox {
                Layout.fillWidth: true
                Layout.minimumWidth: 140
                Layout.alignment: Qt.AlignBottom
                Layout.preferredHeight: 36
                enabled: !section.locked
                checked: service.model.checked
                text: service.model.name
                onClicked: {
                    section.vm.setServiceChecked(service.model.id, checked)
                    checked = Qt.binding(() => service.model.checked)
                }
            }
            EditorNumberField {
                Layout.preferredWidth: 120
                Layout.fillWidth: false
                visible: service.model.checked
                caption: section.vm.baseCurrency + "/szt"
                value: service.model.costPerPart
                readOnly: section.locked
                write: text => section.vm.setServiceAmount(service.model.id, "costPerPart", text)
            }
            EditorNumberField {
                Layout.preferredWidth: 120
                Layout.fillWidth: false
                visible: service.model.checked
                caption: section.vm.baseCurrency + "/partia"
                value: service.model.costFlat
                readOnly: section.locked
                write: text => section.vm.setServiceAmount(service.model.id, "costFlat", text)
            }
        }
    }
}
