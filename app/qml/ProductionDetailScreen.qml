import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// One production order: heading with its progress, where it came from, and its lines with a
// status set by one click; a row opens its line.
ScreenPage {
    id: screen

    required property AppContext app
    readonly property ProductionDetailModel vm: app.createProductionDetailModel(app.router.param("orderId"),
                                                                                  screen)
    readonly property var order: vm.order

    // A narrow table shows the statuses by their marks alone (the label in a tooltip).
    readonly property bool narrow: width < 1200
    // Component (first to widen), quantity, material, operations, services; then the status
    // buttons with the "›" mark.
    readonly property var columns: [{ width: 220, min: 120, fill: true }, { width: 60, min: 48 },
        { width: 220, min: 110, fill: true }, { width: 200, min: 90 }, { width: 170, min: 90 },
        narrow ? { width: 176, min: 176 } : { width: 318, min: 318 }]

    objectName: "productionDetailScreen"
    maxWidth: 1560
    fitsHeight: true

    EmptyState {
        Layout.fillWidth: true
        visible: !screen.vm.found
        mark: "🏭"
        text: "Nie znaleziono zlecenia produkcyjnego."
    }

    // Heading with the progress, the origin under it, the actions on the right.
    RowLayout {
        Layout.fillWidth: true
        visible: screen.vm.found
        spacing: 16

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            RowLayout {
                spacing: 12
                TextLabel {
                    text: screen.order.number || ""
                    font.pixelSize: 26
                    font.weight: Font.Bold
                }
                ProgressBadge {
                    objectName: "orderProgress"
                    text: screen.order.progress || ""
                    complete: screen.order.complete === true
                }
            }
            // Wraps between its pieces, never inside the offer's number.
            Flow {
                Layout.fillWidth: true
                spacing: 5
                TextLabel {
                    text: "z oferty"
                    color: Theme.textMuted
                }
                LinkText {
                    objectName: "offerLink"
                    text: screen.order.offerNumber || ""
                    font.pixelSize: 14
                    color: screen.order.offerLinked === true ? Theme.brandText : Theme.textMuted
                    onClicked: screen.vm.goToOffer()
                }
                Repeater {
                    model: ["·", screen.order.client || "", "·", "utworzone " + (screen.order.created || ""),
                            "przez " + (screen.order.createdBy || "")]
                    delegate: TextLabel {
                        required property string modelData
                        text: modelData
                        color: Theme.textMuted
                    }
                }
            }
        }
        JobCardPrintBar {
            Layout.alignment: Qt.AlignTop
            Layout.maximumWidth: 560
            printer: screen.vm.printer
            label: "🖨 Drukuj wszystkie karty"
            blocked: screen.order.hasLines !== true
            onPrint: screen.vm.printAll()
        }
        AppButton {
            Layout.alignment: Qt.AlignTop
            text: "📁 Otwórz folder zlecenia"
            onClicked: screen.vm.openOrderFolder()
        }
    }

    Card {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.maximumHeight: implicitHeight
        visible: screen.vm.found

        ListTable {
            id: linesTable
            objectName: "linesTable"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: screen.vm.lines
            headerCells: ["Komponent", "Ilość", "Materiał / gabaryt", "Operacje", "Usługi zewnętrzne", "Status"]
            columns: screen.columns
            alignments: ["", "right"]
            onActivated: row => screen.vm.openComponent(screen.vm.lines.idAt(row))

            delegate: DataRow {
                required property var model
                width: ListView.view.width
                implicitHeight: model.statusError !== "" ? 72 : 46
                cells: [model.title, model.quantity, model.material, model.operations, model.services]
                columns: screen.columns
                alignments: ["", "right"]
                strongFirst: true
                current: ListView.isCurrentItem && ListView.view.activeFocus
                onClicked: screen.vm.openComponent(model.id)

                // The status cell keeps its clicks to itself.
                ProductionStatusButtons {
                    objectName: "statuses-" + model.id
                    statuses: screen.vm.statuses
                    current: model.status
                    labelled: !screen.narrow
                    withMarks: screen.narrow
                    error: model.statusError
                    onChosen: status => screen.vm.setStatus(model.id, status)
                }
                TextLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "›"
                    color: Theme.textFaint
                    font.pixelSize: 18
                }
            }
        }
    }
}
