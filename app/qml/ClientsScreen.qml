import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// The shop's customer companies: search, the table and the edit dialog.
ScreenPage {
    id: screen

    required property AppContext app
    readonly property ClientsModel vm: app.createClientsModel(screen)

    // Company (the name, first to widen), NIP, city, contact, offers, added, the button.
    readonly property var columns: [{ width: 280, min: 180, fill: true }, { width: 130, min: 104 },
        { width: 160, min: 90 }, { width: 220, min: 110 }, { width: 64, min: 56 }, { width: 96, min: 84 },
        { width: 76, min: 76 }]

    objectName: "clientsScreen"
    title: "Klienci"
    fitsHeight: true
    subtitle: vm.countLine

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        AppTextField {
            Layout.fillWidth: true
            Layout.maximumWidth: 420
            placeholderText: "Szukaj po nazwie, NIP, mieście…"
            value: screen.vm.query
            onEdited: text => screen.vm.query = text
        }
        Item { Layout.fillWidth: true }
        AppButton {
            primary: true
            text: "+ Nowy klient"
            onClicked: screen.vm.openNew()
        }
    }

    EmptyState {
        Layout.fillWidth: true
        visible: screen.vm.rows.count === 0
        mark: "🏭"
        text: "Brak klientów. Dodaj pierwszą firmę, aby zacząć wyceniać."
    }

    // As high as its rows, at most down to the window's bottom; then the rows scroll.
    Card {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.maximumHeight: implicitHeight
        visible: screen.vm.rows.count > 0

        ListTable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: screen.vm.rows
            headerCells: ["Firma", "NIP", "Miasto", "Kontakt", "Oferty", "Dodano"]
            columns: screen.columns
            alignments: ["", "", "", "", "right", "right"]
            onActivated: row => screen.vm.edit(screen.vm.rows.idAt(row))

            delegate: DataRow {
                required property var model
                width: ListView.view.width
                cells: [model.company, model.nip, model.city, model.contact, String(model.quotes), model.added]
                columns: screen.columns
                alignments: ["", "", "", "", "right", "right"]
                strongFirst: true
                current: ListView.isCurrentItem && ListView.view.activeFocus
                onClicked: screen.vm.edit(model.id)
                AppButton {
                    compact: true
                    danger: true
                    text: "Usuń"
                    onClicked: screen.vm.remove(model.id)
                }
            }
        }
    }

    ClientDialog {
        vm: screen.vm
    }
}
