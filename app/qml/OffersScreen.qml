import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// Every offer of the workspace: filter, search, the table with the row actions, and the dialogs
// for a new offer and for a copy.
ScreenPage {
    id: screen

    required property AppContext app
    readonly property OffersModel vm: app.createOffersModel(screen)
    property bool createDialogOpen: false

    // Number, title (fills), client, value, status, created, valid until, preparer, buttons.
    readonly property var columnWidths: [112, 0, 160, 118, 136, 84, 84, 120, 150]

    objectName: "offersScreen"
    title: "Oferty"
    subtitle: vm.countLine

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        ChoiceRow {
            options: screen.vm.filters
            current: screen.vm.filter
            onChosen: value => screen.vm.filter = value
        }
        AppTextField {
            Layout.fillWidth: true
            Layout.maximumWidth: 360
            Layout.minimumWidth: 160
            placeholderText: "Szukaj…"
            value: screen.vm.query
            onEdited: text => screen.vm.query = text
        }
        Item { Layout.fillWidth: true }
        AppButton {
            primary: true
            text: "+ Nowa oferta"
            onClicked: screen.createDialogOpen = true
        }
    }

    // Offers listed as empty drafts because their documents are damaged.
    TextLabel {
        Layout.fillWidth: true
        visible: text !== ""
        text: screen.vm.damagedNotice ? "⚠ " + screen.vm.damagedNotice : ""
        wrapMode: Text.Wrap
    }

    EmptyState {
        Layout.fillWidth: true
        visible: screen.vm.rows.length === 0
        mark: "📋"
        text: "Brak ofert. Utwórz ofertę, a potem dodaj rysunki PDF."
    }

    Card {
        Layout.fillWidth: true
        visible: screen.vm.rows.length > 0

        DataRow {
            Layout.fillWidth: true
            header: true
            cells: ["Numer", "Tytuł", "Klient", "Wartość", "Status", "Utworzona", "Ważna do", "Handlowiec"]
            widths: screen.columnWidths
            alignments: ["", "", "", "right"]
        }
        Repeater {
            model: screen.vm.rows
            delegate: DataRow {
                required property var modelData
                Layout.fillWidth: true
                cells: [(modelData.damaged ? "⚠ " : "") + modelData.number, modelData.title, modelData.client, modelData.value,
                        { status: modelData.status, label: modelData.statusLabel },
                        modelData.created, modelData.validUntil, modelData.preparedBy]
                widths: screen.columnWidths
                alignments: ["", "", "", "right"]
                strongFirst: true
                onClicked: screen.vm.open(modelData.id)

                AppButton {
                    compact: true
                    text: "Duplikuj"
                    onClicked: duplicateDialog.openFor(modelData.id)
                }
                AppButton {
                    compact: true
                    danger: true
                    text: "Usuń"
                    onClicked: screen.vm.remove(modelData.id)
                }
            }
        }
    }

    CreateOfferDialog {
        app: screen.app
        isOpen: screen.createDialogOpen
        onOpenChangeRequested: open => screen.createDialogOpen = open
        onCreateRequested: request => {
            if (screen.app.offerCreation.create(request))
                screen.createDialogOpen = false
        }
    }

    DuplicateOfferDialog {
        id: duplicateDialog
        objectName: "duplicateOfferDialog"
        vm: screen.vm
    }
}
