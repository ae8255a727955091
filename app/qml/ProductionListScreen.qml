import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// Every production order with its progress; a row opens its order, the button the scanner.
ScreenPage {
    id: screen

    required property AppContext app
    readonly property ProductionListModel vm: app.createProductionListModel(screen)

    // Number, offer, client (the name, first to widen), progress, created, preparer.
    readonly property var columns: [{ width: 150, min: 120 }, { width: 150, min: 112 },
        { width: 280, min: 100, fill: true }, { width: 130, min: 112 }, { width: 110, min: 88 },
        { width: 200, min: 90 }, { width: 0, min: 0 }]

    objectName: "productionListScreen"
    maxWidth: 1320
    fitsHeight: true
    title: "Produkcja"
    subtitle: vm.countLine

    RowLayout {
        Layout.fillWidth: true
        Item { Layout.fillWidth: true }
        AppButton {
            objectName: "scanButton"
            primary: true
            text: "🔍 Skanuj kod"
            onClicked: screen.vm.openScanner()
        }
    }

    EmptyState {
        Layout.fillWidth: true
        visible: screen.vm.loading && screen.vm.rows.count === 0
        text: "Wczytywanie zleceń…"
    }

    EmptyState {
        Layout.fillWidth: true
        visible: screen.vm.unread
        mark: "⚠"
        text: "Nie udało się wczytać zleceń — przyczyna i „Ponów” są u góry okna."
    }

    EmptyState {
        Layout.fillWidth: true
        visible: !screen.vm.loading && !screen.vm.unread && screen.vm.rows.count === 0
        mark: "🏭"
        text: "Brak zleceń produkcyjnych. Przekaż zaakceptowaną ofertę na produkcję, aby utworzyć pierwsze."
    }

    Card {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.maximumHeight: implicitHeight
        visible: screen.vm.rows.count > 0

        ListTable {
            objectName: "productionTable"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: screen.vm.rows
            headerCells: ["Numer", "Oferta", "Klient", "Postęp", "Utworzone", "Przygotował"]
            columns: screen.columns
            onActivated: row => screen.vm.open(screen.vm.rows.idAt(row))

            delegate: DataRow {
                required property var model
                width: ListView.view.width
                cells: [model.number, model.offerNumber, model.client,
                        { progress: model.progress, complete: model.complete }, model.created, model.createdBy]
                columns: screen.columns
                strongFirst: true
                current: ListView.isCurrentItem && ListView.view.activeFocus
                onClicked: screen.vm.open(model.id)
            }
        }
    }
}
