import QtQuick
import QtQuick.Layouts
import Wycenix

// "Duplikuj ofertę …": title, client and validity of the copy, pre-filled from the source.
ModalDialog {
    id: dialog

    required property OffersModel vm
    property var source: ({})

    // Fills the fields from the offer and opens.
    function openFor(id) {
        source = vm.duplicateSource(id)
        titleField.field.text = source.title
        client.currentId = source.clientId
        dateField.field.text = source.validDate
        open()
    }

    heading: "Duplikuj ofertę " + (source.number ?? "")
    preferredWidth: 520

    FormField {
        id: titleField
        Layout.fillWidth: true
        label: "Tytuł oferty"
    }

    ClientPicker {
        id: client
        Layout.fillWidth: true
        choices: dialog.vm.clientChoices
        onPicked: id => client.currentId = id
    }

    FormField {
        id: dateField
        Layout.fillWidth: true
        label: "Ważna do"
        placeholder: "dd.mm.rrrr"
        field.invalid: !dialog.vm.acceptsDate(dateField.field.text)
        field.touched: true
    }

    Hint {
        Layout.fillWidth: true
        text: "Skopiuje rysunki PDF i parametry wyceny. Status: szkic."
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        Item { Layout.fillWidth: true }
        AppButton {
            text: "Anuluj"
            onClicked: dialog.close()
        }
        AppButton {
            primary: true
            text: "Duplikuj"
            enabled: dialog.vm.acceptsDate(dateField.field.text)
            onClicked: {
                dialog.close()
                dialog.vm.duplicate(dialog.source.id, titleField.field.text, client.currentId, dateField.field.text)
            }
        }
    }
}
