import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// A production line's job card as it prints, black on white.
ScreenPage {
    id: screen

    required property AppContext app
    readonly property ProductionCardModel vm: app.createProductionCardModel(app.router.param("orderId"),
                                                                              app.router.param("componentId"),
                                                                              screen)
    // A picture waits for the QR code.
    readonly property bool busy: vm.qrLoading

    objectName: "productionCardScreen"
    maxWidth: 860

    RowLayout {
        Layout.fillWidth: true
        spacing: 16
        AppButton {
            Layout.alignment: Qt.AlignTop
            text: "← Wróć"
            onClicked: screen.vm.back()
        }
        JobCardPrintBar {
            Layout.fillWidth: true
            visible: screen.vm.lineFound
            printer: screen.vm.printer
            label: "🖨 Drukuj (rysunek + kod)"
            onPrint: screen.vm.print()
        }
    }

    EmptyState {
        Layout.fillWidth: true
        visible: !screen.vm.lineFound
        mark: screen.vm.orderFound ? "📄" : "🏭"
        text: screen.vm.orderFound ? "Nie znaleziono komponentu." : "Nie znaleziono zlecenia produkcyjnego."
    }

    JobCardItem {
        objectName: "jobCard"
        Layout.fillWidth: true
        Layout.maximumWidth: implicitWidth
        Layout.preferredHeight: implicitHeight
        visible: screen.vm.lineFound
        source: screen.vm
    }
}
