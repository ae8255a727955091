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

    // Number, title and client (the names, first to widen), value, status, created, valid until,
    // preparer, buttons; numbers, figures, dates and buttons never shrink below their text.
    readonly property var columns: [{ width: 120, min: 112 }, { width: 280, min: 92, fill: true },
        { width: 220, min: 80, fill: true }, { width: 128, min: 96 }, { width: 150, min: 84 },
        { width: 88, min: 78 }, { width: 88, min: 78 }, { width: 190, min: 56 }, { width: 136, min: 130 }]

    objectName: "offersScreen"
    // The nine columns use a wide window's room.
    maxWidth: 1560
    fitsHeight: true
    title: "Oferty"
    subtitle: vm.countLine

    // Filters, search and "+ Nowa oferta" in one line; in a narrow page the search goes under.
    GridLayout {
        id: toolbar
        readonly property bool oneLine: width >= 820
        Layout.fillWidth: true
        columns: oneLine ? 4 : 3
        columnSpacing: 12
        rowSpacing: 12

        ChoiceRow {
            Layout.row: 0
            Layout.column: 0
            options: screen.vm.filters
            current: screen.vm.filter
            onChosen: value => screen.vm.filter = value
        }
        AppTextField {
            Layout.row: toolbar.oneLine ? 0 : 1
            Layout.column: toolbar.oneLine ? 1 : 0
            Layout.columnSpan: toolbar.oneLine ? 1 : 3
            Layout.fillWidth: true
            Layout.maximumWidth: 360
            Layout.minimumWidth: 160
            placeholderText: "Szukaj…"
            value: screen.vm.query
            onEdited: text => screen.vm.query = text
        }
        Item {
            Layout.row: 0
            Layout.column: toolbar.oneLine ? 2 : 1
            Layout.fillWidth: true
        }
        AppButton {
            Layout.row: 0
            Layout.column: toolbar.oneLine ? 3 : 2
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

    // While the offers are still being read, in place of the list.
    EmptyState {
        Layout.fillWidth: true
        visible: screen.vm.loading && screen.vm.rows.count === 0
        text: "Wczytywanie ofert…"
    }

    EmptyState {
        Layout.fillWidth: true
        visible: !screen.vm.loading && !screen.vm.unread && screen.vm.rows.count === 0
        mark: "📋"
        text: "Brak ofert. Utwórz ofertę, a potem dodaj rysunki PDF."
    }

    EmptyState {
        Layout.fillWidth: true
        visible: screen.vm.unread
        mark: "⚠"
        text: "Nie udało się wczytać ofert — przyczyna i „Ponów” są u góry okna."
    }

    // As high as its rows, at most down to the window's bottom; then the rows scroll.
    Card {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.maximumHeight: implicitHeight
        visible: screen.vm.rows.count > 0

        ListTable {
            id: offersTable
            objectName: "offersTable"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: screen.vm.rows
            headerCells: ["Numer", "Tytuł", "Klient", "Wartość", "Status", "Utworzona", "Ważna do", "Handlowiec"]
            columns: screen.columns
            alignments: ["", "", "", "right"]
            onActivated: row => screen.vm.open(screen.vm.rows.idAt(row))

            delegate: DataRow {
                required property var model
                width: ListView.view.width
                cells: [(model.damaged ? "⚠ " : "") + model.number, model.title, model.client, model.value,
                        { status: model.status, label: model.statusLabel },
                        model.created, model.validUntil, model.preparedBy]
                columns: screen.columns
                alignments: ["", "", "", "right"]
                strongFirst: true
                current: ListView.isCurrentItem && ListView.view.activeFocus
                onClicked: screen.vm.open(model.id)

                AppButton {
                    objectName: "duplicate-" + model.id
                    compact: true
                    text: "Duplikuj"
                    onClicked: duplicateDialog.openFor(model.id)
                }
                AppButton {
                    compact: true
                    danger: true
                    text: "Usuń"
                    onClicked: screen.vm.remove(model.id)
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
