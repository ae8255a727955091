import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// The client's edit dialog; "✕", a click beside it or "Anuluj" close it unsaved. The model
// decides whether a client is being edited; the dialog follows it.
ModalDialog {
    id: dialog

    required property ClientsModel vm

    objectName: "clientDialog"
    heading: vm.dialogTitle
    preferredWidth: 720
    onClosed: if (vm.editing) vm.close()

    Connections {
        target: dialog.vm
        function onDraftChanged() {
            if (dialog.vm.editing && !dialog.visible)
                dialog.open()
            else if (!dialog.vm.editing && dialog.visible)
                dialog.close()
        }
    }

    GridLayout {
        Layout.fillWidth: true
        columns: 2
        columnSpacing: 16
        rowSpacing: 12

        Repeater {
            model: [
                { key: "company", label: "Nazwa firmy *" },
                { key: "nip", label: "NIP" },
                { key: "contactName", label: "Osoba kontaktowa" },
                { key: "email", label: "E-mail" },
                { key: "phone", label: "Telefon" },
                { key: "country", label: "Kraj" },
                { key: "address", label: "Adres" },
                { key: "postalCode", label: "Kod pocztowy" },
                { key: "city", label: "Miasto" }
            ]
            delegate: FormField {
                required property var modelData
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: modelData.label
                value: dialog.vm.draft[modelData.key] ?? ""
                onEdited: text => dialog.vm.set(modelData.key, text)
            }
        }
    }

    FormField {
        Layout.fillWidth: true
        label: "Domyślne warunki płatności"
        placeholder: "np. Przelew na konto, 50% zaliczki, termin 14 dni od momentu wystawienia faktury"
        value: dialog.vm.draft.defaultPaymentConditions ?? ""
        onEdited: text => dialog.vm.set("defaultPaymentConditions", text)
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        FieldCaption {
            text: "Notatki"
        }
        TextArea {
            id: notes
            Layout.fillWidth: true
            Layout.preferredHeight: 64
            wrapMode: TextEdit.Wrap
            color: Theme.text
            selectionColor: Theme.brand
            font.pixelSize: 14
            text: dialog.vm.draft.notes ?? ""
            onTextChanged: if (activeFocus) dialog.vm.set("notes", text)
            background: Rectangle {
                radius: 8
                color: Theme.surfaceAlt
                border.width: notes.activeFocus ? 1.5 : 1
                border.color: notes.activeFocus ? Theme.brand : Theme.border
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        TextLabel {
            Layout.fillWidth: true
            text: dialog.vm.createdLine
            color: Theme.textFaint
            font.pixelSize: 12
        }
        AppButton {
            text: "Anuluj"
            onClicked: dialog.vm.close()
        }
        AppButton {
            primary: true
            text: "Zapisz"
            enabled: dialog.vm.canSave
            onClicked: dialog.vm.save()
        }
    }
}
