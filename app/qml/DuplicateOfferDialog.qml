import QtQuick
import QtQuick.Layouts
import Wycenix

// "Duplikuj ofertę …": title, client and validity of the copy, pre-filled from the source. The
// dialog keeps what is typed as its own draft, which the fields show and "Duplikuj" uses.
ModalDialog {
    id: dialog

    required property OffersModel vm
    property var source: ({})
    property string title
    property string clientId
    property string validDay

    // Fills the fields from the offer and opens.
    function openFor(id) {
        source = vm.duplicateSource(id)
        title = source.title ?? ""
        clientId = source.clientId ?? ""
        validDay = source.validDay ?? ""
        open()
    }

    heading: "Duplikuj ofertę " + (source.number ?? "")
    preferredWidth: 520
    onOpened: titleField.field.forceActiveFocus()

    FormField {
        id: titleField
        objectName: "duplicateTitle"
        Layout.fillWidth: true
        label: "Tytuł oferty"
        value: dialog.title
        onEdited: text => dialog.title = text
    }

    ClientPicker {
        Layout.fillWidth: true
        choices: dialog.vm.clientChoices
        currentId: dialog.clientId
        onPicked: id => dialog.clientId = id
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        FieldCaption {
            text: "Ważna do"
        }
        DateField {
            id: dateField
            objectName: "duplicateValidUntil"
            Layout.fillWidth: true
            value: dialog.validDay
            onEdited: day => dialog.validDay = day
        }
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
            objectName: "duplicateConfirm"
            primary: true
            text: "Duplikuj"
            enabled: dateField.acceptable
            onClicked: {
                dialog.close()
                dialog.vm.duplicate(dialog.source.id, dialog.title, dialog.clientId, dialog.validDay)
            }
        }
    }
}
