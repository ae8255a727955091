import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// The shop-floor page of one production line: what to make and from what, the route of
// operations, outside services, the status with its history on the left; the line's drawing on
// the right. The arrows walk the order's lines.
Item {
    id: screen

    required property AppContext app
    readonly property ProductionComponentModel vm: app.createProductionComponentModel(
        app.router.param("orderId"), app.router.param("componentId"), screen)
    readonly property var header: vm.header
    readonly property var line: vm.line

    // Headless pictures ("…#modelShown") show the model of a line that has both.
    property bool modelShown: false
    // The drawings are still being read or drawn (a screenshot waits for them).
    readonly property bool busy: !vm.drawingsLoaded || (drawingLoader.item !== null && drawingLoader.item.busy)

    objectName: "productionComponentScreen"

    // The arrows act unless the focus is in a text field, text area or list.
    function keysAllowed() {
        const focused = Window.activeFocusItem
        return !focused || (focused.cursorPosition === undefined && focused.currentIndex === undefined)
    }
    Shortcut {
        sequence: "Left"
        enabled: screen.header.hasPrevious === true
        onActivated: if (screen.keysAllowed()) screen.vm.goPrevious()
    }
    Shortcut {
        sequence: "Right"
        enabled: screen.header.hasNext === true
        onActivated: if (screen.keysAllowed()) screen.vm.goNext()
    }

    EmptyState {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 24
        visible: !screen.vm.lineFound
        mark: screen.vm.orderFound ? "📄" : "🏭"
        text: screen.vm.orderFound ? "Nie znaleziono komponentu." : "Nie znaleziono zlecenia produkcyjnego."
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: screen.width < 1000 ? 14 : 24
        spacing: 14
        visible: screen.vm.lineFound

        // Top bar: back and the order, the position among the lines, print and the offer.
        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            AppButton {
                text: "← Zlecenie"
                onClicked: screen.vm.back()
            }
            Rectangle {
                implicitHeight: 30
                implicitWidth: orderNumber.implicitWidth + 24
                radius: 15
                color: Theme.surfaceAlt
                border.color: Theme.border
                TextLabel {
                    id: orderNumber
                    anchors.centerIn: parent
                    text: screen.header.orderNumber || ""
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
            Item { Layout.fillWidth: true }
            RowLayout {
                spacing: 4
                AppButton {
                    objectName: "previousLine"
                    compact: true
                    text: "‹"
                    enabled: screen.header.hasPrevious === true
                    ToolTip.visible: hovered
                    ToolTip.text: "Poprzedni komponent (←)"
                    ToolTip.delay: 400
                    onClicked: screen.vm.goPrevious()
                }
                TextLabel {
                    text: (screen.header.position || 0) + " / " + (screen.header.count || 0)
                    color: Theme.textMuted
                    font.pixelSize: 13
                }
                AppButton {
                    objectName: "nextLine"
                    compact: true
                    text: "›"
                    enabled: screen.header.hasNext === true
                    ToolTip.visible: hovered
                    ToolTip.text: "Następny komponent (→)"
                    ToolTip.delay: 400
                    onClicked: screen.vm.goNext()
                }
            }
            Item { Layout.fillWidth: true }
            AppButton {
                text: "🖨 Drukuj kartę"
                onClicked: screen.vm.printCard()
            }
            AppButton {
                Layout.maximumWidth: 260
                text: "📋 Zobacz w ofercie " + (screen.header.offerNumber || "")
                onClicked: screen.vm.goToSourceOffer()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 16

            Flickable {
                id: detailsScroll
                Layout.fillHeight: true
                Layout.preferredWidth: Math.max(340, Math.min(520, screen.width * 0.4))
                clip: true
                contentWidth: width
                contentHeight: detailsColumn.implicitHeight + 12
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                ColumnLayout {
                    id: detailsColumn
                    width: detailsScroll.width - 12
                    spacing: 14

                    Card {
                        Layout.fillWidth: true
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 10
                            TextLabel {
                                Layout.fillWidth: true
                                text: screen.line.title || ""
                                font.pixelSize: 20
                                font.weight: Font.Bold
                                wrapMode: Text.Wrap
                            }
                            StatusBadge {
                                Layout.alignment: Qt.AlignTop
                                Layout.topMargin: 6
                                Layout.minimumWidth: implicitWidth
                                status: screen.line.status || ""
                                label: screen.line.statusLabel || ""
                            }
                        }
                        ProductionStatusButtons {
                            objectName: "lineStatuses"
                            Layout.fillWidth: true
                            statuses: screen.vm.statuses
                            current: screen.line.status || ""
                            withMarks: true
                            compact: false
                            columns: detailsColumn.width < 470 ? 2 : 4
                            error: screen.line.statusError || ""
                            onChosen: status => screen.vm.setStatus(status)
                        }
                    }

                    Card {
                        Layout.fillWidth: true
                        title: "📦 Materiał do zamówienia"
                        SummaryRow {
                            Layout.fillWidth: true
                            label: "Ilość"
                            value: (screen.line.quantity || "") + " szt."
                        }
                        SummaryRow {
                            Layout.fillWidth: true
                            label: "Materiał"
                            value: screen.line.materialName || ""
                        }
                        SummaryRow {
                            Layout.fillWidth: true
                            label: "Gabaryt / przygotówka"
                            value: screen.line.materialSummary || ""
                        }
                    }

                    Card {
                        Layout.fillWidth: true
                        visible: (screen.line.operations || []).length > 0
                        title: "🛠️ Kolejność operacji"
                        Repeater {
                            model: screen.line.operations || []
                            delegate: RowLayout {
                                required property int index
                                required property string modelData
                                Layout.fillWidth: true
                                spacing: 10
                                Rectangle {
                                    implicitWidth: 24
                                    implicitHeight: 24
                                    radius: 12
                                    color: Theme.brandSoft
                                    TextLabel {
                                        anchors.centerIn: parent
                                        text: index + 1
                                        color: Theme.brandText
                                        font.pixelSize: 12
                                        font.weight: Font.DemiBold
                                    }
                                }
                                TextLabel {
                                    Layout.fillWidth: true
                                    text: modelData
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                    }

                    Card {
                        Layout.fillWidth: true
                        visible: (screen.line.services || []).length > 0
                        title: "🚚 Usługi zewnętrzne"
                        Flow {
                            Layout.fillWidth: true
                            spacing: 6
                            Repeater {
                                model: screen.line.services || []
                                delegate: Rectangle {
                                    required property string modelData
                                    implicitWidth: serviceName.implicitWidth + 20
                                    implicitHeight: 28
                                    radius: 14
                                    color: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.14)
                                    border.color: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.5)
                                    TextLabel {
                                        id: serviceName
                                        anchors.centerIn: parent
                                        text: modelData
                                        font.pixelSize: 13
                                    }
                                }
                            }
                        }
                    }

                    Card {
                        Layout.fillWidth: true
                        visible: screen.vm.history.count > 0
                        title: "🕓 Historia statusu"
                        ListView {
                            objectName: "statusHistory"
                            Layout.fillWidth: true
                            implicitHeight: contentHeight
                            interactive: false
                            spacing: 10
                            model: screen.vm.history
                            delegate: RowLayout {
                                required property string status
                                required property string label
                                required property string time
                                width: ListView.view.width
                                spacing: 10
                                Rectangle {
                                    Layout.alignment: Qt.AlignTop
                                    Layout.topMargin: 5
                                    implicitWidth: 10
                                    implicitHeight: 10
                                    radius: 5
                                    color: Theme.statusColors[status] || Theme.textFaint
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    TextLabel {
                                        text: label
                                        font.weight: Font.DemiBold
                                    }
                                    TextLabel {
                                        Layout.fillWidth: true
                                        text: time
                                        color: Theme.textMuted
                                        font.pixelSize: 12
                                        wrapMode: Text.Wrap
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // Only for a line that exists: no viewer starts for an empty page.
            Loader {
                id: drawingLoader
                Layout.fillWidth: true
                Layout.fillHeight: true
                active: screen.vm.lineFound
                sourceComponent: DrawingPane {
                    app: screen.app
                    pdfData: screen.vm.pdfData
                    pdfName: screen.vm.pdfName
                    stepData: screen.vm.stepData
                    stepName: screen.vm.stepName
                    modelShown: screen.modelShown
                    onModelShownChanged: screen.modelShown = modelShown
                }
            }
        }
    }
}
