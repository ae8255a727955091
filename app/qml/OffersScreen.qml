import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// Every offer of the workspace: filter, search, the table with the row actions, and the dialogs
// for a new offer and for a copy.
ScreenPage {
    id: screen

    required property AppContext app
    readonly property OffersModel vm: app.createOffersModel()
    property bool createDialogOpen: false

    // Number, title and client (the names, first to widen), value, status, created, valid until,
    // preparer, buttons; numbers, figures, dates and buttons never shrink below their text.
    readonly property var columns: [{ width: 112, min: 104 }, { width: 260, min: 110, fill: true },
        { width: 190, min: 90, fill: true }, { width: 124, min: 112 }, { width: 136, min: 84 },
        { width: 88, min: 80 }, { width: 88, min: 80 }, { width: 130, min: 64 }, { width: 146, min: 146 }]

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

    EmptyState {
        Layout.fillWidth: true
        visible: screen.vm.rows.length === 0
        mark: "📋"
        text: "Brak ofert. Utwórz ofertę, a potem dodaj rysunki PDF."
    }

    Card {
        Layout.fillWidth: true
        visible: screen.vm.rows.length > 0

        TableScroll {
            minimumWidth: offersHeader.leastWidth

            DataRow {
                id: offersHeader
                Layout.fillWidth: true
                header: true
                cells: ["Numer", "Tytuł", "Klient", "Wartość", "Status", "Utworzona", "Ważna do", "Handlowiec"]
                columns: screen.columns
                alignments: ["", "", "", "right"]
            }
            Repeater {
                model: screen.vm.rows
                delegate: DataRow {
                    required property var modelData
                    Layout.fillWidth: true
                    cells: [modelData.number, modelData.title, modelData.client, modelData.value,
                            { status: modelData.status, label: modelData.statusLabel },
                            modelData.created, modelData.validUntil, modelData.preparedBy]
                    columns: screen.columns
                    alignments: ["", "", "", "right"]
                    strongFirst: true
                    onClicked: screen.vm.open(modelData.id)

                    AppButton {
                        objectName: "duplicate-" + modelData.id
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
