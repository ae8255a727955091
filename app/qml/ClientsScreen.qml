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
        visible: screen.vm.rows.length === 0
        mark: "🏭"
        text: "Brak klientów. Dodaj pierwszą firmę, aby zacząć wyceniać."
    }

    Card {
        Layout.fillWidth: true
        visible: screen.vm.rows.length > 0

        TableScroll {
            minimumWidth: clientsHeader.leastWidth

            DataRow {
                id: clientsHeader
                Layout.fillWidth: true
                header: true
                cells: ["Firma", "NIP", "Miasto", "Kontakt", "Oferty", "Dodano"]
                columns: screen.columns
                alignments: ["", "", "", "", "right", "right"]
            }
            Repeater {
                model: screen.vm.rows
                delegate: DataRow {
                    required property var modelData
                    Layout.fillWidth: true
                    cells: [modelData.company, modelData.nip, modelData.city, modelData.contact,
                            String(modelData.quotes), modelData.added]
                    columns: screen.columns
                    alignments: ["", "", "", "", "right", "right"]
                    strongFirst: true
                    onClicked: screen.vm.edit(modelData.id)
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

    ClientDialog {
        vm: screen.vm
    }
}
