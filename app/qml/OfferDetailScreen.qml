import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// One offer as a whole: header, status, drawings with their components, totals, notes and history.
ScreenPage {
    id: screen

    required property AppContext app
    readonly property OfferDetailModel vm: app.createOfferDetailModel(app.router.param("offerId"), screen)
    readonly property var offer: vm.offer
    readonly property bool locked: offer.locked === true

    objectName: "offerDetailScreen"
    visible: vm.found

    // Headless pictures ("/offers/ID#rateEditorOpen") show the exchange-rate editor open.
    property bool rateEditorOpen: false
    onRateEditorOpenChanged: if (rateEditorOpen) vm.openEditor("exchangeRate")
    // Headless pictures ("/offers/ID#batchOverlayShown") show the AI batch's overlay as it starts.
    property bool batchOverlayShown: false

    // The arrow keys walk the offers, unless the focus is in a text field, text area or list.
    function arrowAllowed() {
        const focused = Window.activeFocusItem
        if (vm.editorField !== "")
            return false
        return !focused || (focused.cursorPosition === undefined && focused.currentIndex === undefined)
    }
    Shortcut {
        sequence: "Left"
        enabled: screen.vm.navigation.hasPrevious === true
        onActivated: if (screen.arrowAllowed()) screen.vm.goPrevious()
    }
    Shortcut {
        sequence: "Right"
        enabled: screen.vm.navigation.hasNext === true
        onActivated: if (screen.arrowAllowed()) screen.vm.goNext()
    }

    // Top bar.
    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        AppButton {
            text: "← Oferty"
            onClicked: screen.vm.goBack()
        }
        Rectangle {
            implicitHeight: 30
            implicitWidth: badge.implicitWidth + 24
            radius: 15
            color: Theme.surfaceAlt
            border.color: Theme.border
            StatusBadge {
                id: badge
                anchors.centerIn: parent
                status: screen.offer.status || ""
                label: screen.offer.number || ""
            }
        }
        Item { Layout.fillWidth: true }
        RowLayout {
            spacing: 4
            AppButton {
                compact: true
                text: "‹"
                enabled: screen.vm.navigation.hasPrevious === true
                ToolTip.visible: hovered
                ToolTip.text: "Poprzednia oferta (←)"
                ToolTip.delay: 400
                onClicked: screen.vm.goPrevious()
            }
            TextLabel {
                text: screen.vm.navigation.position + " / " + screen.vm.navigation.count
                color: Theme.textMuted
                font.pixelSize: 13
            }
            AppButton {
                compact: true
                text: "›"
                enabled: screen.vm.navigation.hasNext === true
                ToolTip.visible: hovered
                ToolTip.text: "Następna oferta (→)"
                ToolTip.delay: 400
                onClicked: screen.vm.goNext()
            }
        }
        AppButton {
            objectName: "offerDocumentButton"
            text: "📄 Podgląd oferty"
            enabled: screen.vm.summary.showComponents === true
            onClicked: screen.vm.openDocument()
        }
        AppButton {
            text: "📁 Folder"
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.text: "Otwórz folder z ofertą"
            ToolTip.delay: 400
            onClicked: screen.vm.openFolder()
        }
    }

    // A damaged document: what is shown is the fallback draft.
    TextLabel {
        Layout.fillWidth: true
        visible: text !== ""
        text: screen.offer.damagedNotice ? "⚠ " + screen.offer.damagedNotice : ""
        wrapMode: Text.Wrap
    }

    // Information panel.
    Card {
        Layout.fillWidth: true

        TextLabel {
            text: screen.offer.number || ""
            color: Theme.textFaint
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
        AbstractButton {
            id: titleButton
            Layout.fillWidth: true
            implicitHeight: titleText.implicitHeight + 6
            enabled: !screen.locked
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.text: "Kliknij, aby edytować nazwę"
            ToolTip.delay: 400
            onClicked: screen.vm.openEditor("title")
            contentItem: TextLabel {
                id: titleText
                text: screen.offer.titleShown || ""
                color: screen.offer.title === "" ? Theme.textFaint : Theme.text
                font.pixelSize: 26
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            background: Rectangle {
                radius: 6
                color: titleButton.hovered ? Theme.hover : "transparent"
            }
        }
        Flow {
            id: chips
            Layout.fillWidth: true
            // A wrapped second line of chips must reach the card's height.
            Layout.preferredHeight: chips.childrenRect.height
            spacing: 8
            OfferChip {
                symbol: "🏢"; caption: "Klient"; value: screen.offer.client || ""
                editable: !screen.locked
                onClicked: screen.vm.openEditor("clientId")
            }
            OfferChip {
                symbol: "📅"; caption: "Ważna do"; value: screen.offer.validUntil || ""
                editable: !screen.locked
                onClicked: screen.vm.openEditor("validUntil")
            }
            OfferChip {
                symbol: "⏱"; caption: "Realizacja"; value: screen.offer.deliveryDays || ""
                editable: !screen.locked
                onClicked: screen.vm.openEditor("deliveryDays")
            }
            OfferChip {
                symbol: "👤"; caption: "Przygotował"; value: screen.offer.preparedBy || ""
                editable: !screen.locked
                onClicked: screen.vm.openEditor("preparedBy")
            }
            OfferChip {
                symbol: "💳"; caption: "Płatność"; value: screen.offer.payment || ""
                editable: !screen.locked
                onClicked: screen.vm.openEditor("paymentConditions")
            }
            TextLabel {
                height: 34
                verticalAlignment: Text.AlignVCenter
                leftPadding: 6
                text: screen.offer.createdAt || ""
                color: Theme.textFaint
                font.pixelSize: 12
            }
        }

        Rectangle {
            Layout.fillWidth: true
            visible: screen.locked
            implicitHeight: lockedRow.implicitHeight + 20
            radius: 8
            color: Theme.brandSoft
            border.color: Qt.rgba(Theme.brand.r, Theme.brand.g, Theme.brand.b, 0.4)
            RowLayout {
                id: lockedRow
                anchors.fill: parent
                anchors.margins: 10
                anchors.leftMargin: 14
                spacing: 12
                TextLabel { text: "🔒"; font.pixelSize: 16 }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    TextLabel { text: "Oferta tylko do odczytu"; font.weight: Font.DemiBold; font.pixelSize: 13 }
                    Text {
                        Layout.fillWidth: true
                        textFormat: Text.StyledText
                        text: "Kliknij <b>Szkic</b> w pasku statusu, żeby edytować pola."
                        color: Theme.textMuted
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            visible: (screen.offer.statusError || "") !== ""
            implicitHeight: errorRow.implicitHeight + 20
            radius: 8
            color: Theme.warnSoft
            border.color: Qt.rgba(Theme.warn.r, Theme.warn.g, Theme.warn.b, 0.5)
            RowLayout {
                id: errorRow
                anchors.fill: parent
                anchors.margins: 10
                anchors.leftMargin: 14
                spacing: 12
                TextLabel { text: "⚠"; color: Theme.warnText; font.pixelSize: 16 }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    TextLabel { text: "Nie można zmienić statusu"; font.weight: Font.DemiBold; font.pixelSize: 13 }
                    TextLabel {
                        Layout.fillWidth: true
                        text: screen.offer.statusError || ""
                        color: Theme.textMuted
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }

    // Status bar, with the hand-over to production of an accepted offer.
    Card {
        Layout.fillWidth: true

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: screen.vm.steps.slice(0, 3)
                delegate: RowLayout {
                    id: stepCell
                    required property var modelData
                    required property int index
                    spacing: 6
                    Rectangle {
                        readonly property string tone: screen.vm.lines[stepCell.index - 1] || ""
                        visible: stepCell.index > 0
                        Layout.preferredWidth: 48
                        implicitHeight: 3
                        radius: 1.5
                        color: tone === "" ? Theme.border : (Theme.statusColors[tone] || Theme.textFaint)
                    }
                    StatusStep {
                        modelData: stepCell.modelData
                        tone: Theme.statusTextColors[stepCell.modelData.status] || Theme.textMuted
                        onClicked: screen.vm.setStatus(stepCell.modelData.status)
                    }
                }
            }
            Item { Layout.fillWidth: true }
            Rectangle {
                implicitWidth: 1
                implicitHeight: 40
                color: Theme.border
            }
            StatusStep {
                modelData: screen.vm.steps[3]
                tone: Theme.dangerText
                onClicked: screen.vm.setStatus("rejected")
            }
        }

        Rectangle {
            Layout.fillWidth: true
            visible: screen.offer.accepted === true
            implicitHeight: 52
            radius: 8
            color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.1)
            border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.4)
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 8
                spacing: 10
                TextLabel {
                    Layout.fillWidth: true
                    text: screen.offer.productionOrderId !== "" ? "✓ Wysłano na produkcję"
                          : "Oferta zaakceptowana — gotowa do przekazania na produkcję."
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                AbstractButton {
                    id: orderLink
                    visible: screen.offer.productionOrderId !== ""
                    hoverEnabled: true
                    implicitHeight: 32
                    implicitWidth: linkText.implicitWidth + 16
                    onClicked: screen.vm.openProductionOrder()
                    contentItem: TextLabel {
                        id: linkText
                        text: (screen.offer.productionOrderNumber || "") + " →"
                        color: Theme.brandText
                        font.underline: orderLink.hovered
                        font.weight: Font.DemiBold
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Item {}
                }
                AppButton {
                    visible: screen.offer.productionOrderId === ""
                    primary: true
                    enabled: screen.offer.canSendToProduction === true
                    text: screen.vm.handOverRunning ? "Przekazywanie…" : "🏭 Przekaż na produkcję"
                    onClicked: screen.vm.sendToProduction()
                }
            }
        }
    }

    // Two columns where the components keep room for their names; one under the other below.
    GridLayout {
        id: columnsOfCards
        readonly property bool sideBySide: screen.width >= 1140
        Layout.fillWidth: true
        columns: sideBySide ? 2 : 1
        columnSpacing: 20
        rowSpacing: 20

        // Drawings and components, then the notes.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 20

            OfferComponentsCard {
                Layout.fillWidth: true
                vm: screen.vm
                locked: screen.locked
            }

            Card {
                Layout.fillWidth: true
                title: "Notatki"
                note: screen.locked ? "" : "widoczna też na wydruku"

                TextArea {
                    id: notes
                    objectName: "offerNotes"
                    Layout.fillWidth: true
                    visible: !screen.locked
                    Layout.preferredHeight: Math.max(implicitHeight, 3 * font.pixelSize * 1.5 + topPadding + bottomPadding)
                    wrapMode: TextEdit.Wrap
                    color: Theme.text
                    placeholderText: "Dodaj notatkę o tej ofercie — pojawi się też na wydruku dla klienta."
                    placeholderTextColor: Theme.textFaint
                    font.pixelSize: 14
                    selectByMouse: true
                    // Every button of the screen takes the focus when pressed, so the notes are
                    // saved before its action runs (a status change would lock them).
                    Component.onCompleted: text = screen.offer.notes || ""
                    onActiveFocusChanged: if (!activeFocus) screen.vm.saveNotes(text)
                    background: Rectangle {
                        radius: 8
                        color: Theme.surfaceAlt
                        border.color: notes.activeFocus ? Theme.brand : Theme.border
                    }
                }
                TextLabel {
                    Layout.fillWidth: true
                    visible: screen.locked
                    text: (screen.offer.notes || "") === "" ? "Brak notatek." : screen.offer.notes
                    color: (screen.offer.notes || "") === "" ? Theme.textFaint : Theme.text
                    wrapMode: Text.Wrap
                }
            }
        }

        // Totals and the status history.
        ColumnLayout {
            Layout.fillWidth: !columnsOfCards.sideBySide
            Layout.preferredWidth: 380
            Layout.maximumWidth: columnsOfCards.sideBySide ? 380 : Number.POSITIVE_INFINITY
            Layout.alignment: Qt.AlignTop
            spacing: 20

            Card {
                Layout.fillWidth: true
                title: "Podsumowanie"
                actions: OfferChip {
                    symbol: "💱"
                    value: screen.vm.summary.currency || ""
                    editable: !screen.locked
                    ToolTip.visible: hovered
                    ToolTip.text: "Kliknij, aby zmienić walutę"
                    ToolTip.delay: 400
                    onClicked: screen.vm.openEditor("currency")
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    SummaryRow {
                        visible: screen.vm.summary.showRate === true
                        label: screen.vm.summary.rateLabel || ""
                        value: screen.vm.summary.rate || ""
                        editable: !screen.locked
                        onClicked: screen.vm.openEditor("exchangeRate")
                    }
                    SummaryRow {
                        visible: screen.vm.summary.showComponents === true
                        label: screen.vm.summary.componentsLabel || ""
                        value: screen.vm.summary.subtotal || ""
                    }
                    SummaryRow {
                        visible: screen.vm.summary.showTransport === true
                        label: "🚚 Transport"
                        value: screen.vm.summary.transport || ""
                        tip: "Kliknij, aby ustawić koszt transportu"
                        editable: !screen.locked
                        onClicked: screen.vm.openEditor("shippingFlat")
                    }
                    SummaryRow {
                        visible: screen.vm.summary.showDiscount === true
                        label: "📉 Rabat"
                        value: screen.vm.summary.discount || ""
                        tip: "Kliknij, aby ustawić rabat"
                        editable: !screen.locked
                        onClicked: screen.vm.openEditor("discountPct")
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        Layout.bottomMargin: 4
                        implicitHeight: 1
                        color: Theme.border
                    }
                    SummaryRow {
                        strong: true
                        label: "Razem netto"
                        value: screen.vm.summary.net || ""
                    }
                }
            }

            Card {
                Layout.fillWidth: true
                title: "Historia statusów"

                TextLabel {
                    visible: screen.vm.history.length === 0
                    text: "Brak zarejestrowanych zdarzeń."
                    color: Theme.textFaint
                }
                Repeater {
                    model: screen.vm.history
                    delegate: RowLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 10
                        Rectangle {
                            Layout.alignment: Qt.AlignTop
                            Layout.topMargin: 5
                            implicitWidth: 9
                            implicitHeight: 9
                            radius: 4.5
                            color: modelData.current ? Theme.brand : Theme.border
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 1
                            TextLabel {
                                Layout.fillWidth: true
                                text: modelData.label + (modelData.by !== "" ? " · " + modelData.by : "")
                                font.pixelSize: 13
                                font.weight: modelData.current ? Font.DemiBold : Font.Normal
                                elide: Text.ElideRight
                            }
                            TextLabel {
                                text: modelData.time
                                color: Theme.textFaint
                                font.pixelSize: 12
                            }
                        }
                    }
                }
            }
        }
    }

    OfferFieldEditor {
        vm: screen.vm
    }

    // Held by a property, not put in the page's column: it covers the visible part of the page.
    readonly property Item batchOverlay: BusyOverlay {
        parent: screen
        anchors.fill: parent
        visible: screen.vm.batch.running || screen.batchOverlayShown
        text: screen.vm.batch.overlayText
        progress: screen.vm.batch.running ? screen.vm.batch.progress : " (0/" + screen.vm.batch.aiCount + ") "
        cancelling: screen.vm.batch.cancelling
        onCancelRequested: screen.vm.cancelBatch()
    }
}
