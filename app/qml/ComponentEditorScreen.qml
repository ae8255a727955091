import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// One component priced beside its drawing: price panel, banners and the four sections of the
// form scroll on the left, the drawing stays in view on the right.
Item {
    id: screen

    required property AppContext app
    readonly property ComponentEditorModel vm: app.createComponentEditorModel(app.router.param("offerId"),
                                                                              app.router.param("componentId"),
                                                                              screen)
    readonly property bool locked: vm.locked
    readonly property var form: vm.form
    readonly property var notes: vm.aiNotes

    // Headless pictures ("…#modelShown", "…#drawingExpanded", "…#costsShown") turn these on; the
    // last scrolls the form to its end: the last services and the other costs.
    property bool modelShown: false
    property bool drawingExpanded: false
    property bool costsShown: false
    // The drawings are still being read or drawn (a screenshot waits for them).
    readonly property bool busy: !vm.drawingsLoaded || drawing.busy

    objectName: "componentEditorScreen"
    visible: vm.found

    // The key check and the confirmation first; then the shown 3D view's picture goes along.
    function analyzeWithAi() {
        if (!vm.askAiAnalysis())
            return
        if (drawing.showingModel)
            drawing.captureSnapshotBase64(png => screen.vm.runAiAnalysis(png))
        else
            vm.runAiAnalysis("")
    }

    // Arrows and k act unless the focus is in a text field, text area or list.
    function keysAllowed() {
        const focused = Window.activeFocusItem
        return !focused || (focused.cursorPosition === undefined && focused.currentIndex === undefined)
    }
    Shortcut {
        sequence: "Left"
        enabled: screen.vm.header.hasPrevious === true
        onActivated: if (screen.keysAllowed()) screen.vm.goPrevious()
    }
    Shortcut {
        sequence: "Right"
        enabled: screen.vm.header.hasNext === true
        onActivated: if (screen.keysAllowed()) screen.vm.goNext()
    }
    Shortcut {
        sequences: ["K", "Shift+K"]
        enabled: screen.vm.copyPrompt.shown === true
        onActivated: if (screen.keysAllowed()) screen.vm.copyFromPrevious()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: screen.width < 1000 ? 14 : 24
        spacing: 14

        // Top bar.
        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            AppButton {
                text: "← Oferta"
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
                    status: screen.vm.header.offerStatus || ""
                    label: screen.vm.header.offerNumber || ""
                }
            }
            TextLabel {
                Layout.fillWidth: true
                Layout.minimumWidth: 60
                text: drawing.showingModel ? "🧊 " + screen.vm.stepName
                                           : "📄 " + (screen.vm.pdfName || screen.vm.header.pdf || "")
                color: Theme.textMuted
                font.pixelSize: 13
                elide: Text.ElideMiddle
            }
            RowLayout {
                spacing: 4
                AppButton {
                    compact: true
                    text: "‹"
                    enabled: screen.vm.header.hasPrevious === true
                    ToolTip.visible: hovered
                    ToolTip.text: "Poprzedni rysunek (←)"
                    ToolTip.delay: 400
                    onClicked: screen.vm.goPrevious()
                }
                TextLabel {
                    text: screen.vm.header.position + " / " + screen.vm.header.count
                    color: Theme.textMuted
                    font.pixelSize: 13
                }
                AppButton {
                    compact: true
                    text: "›"
                    enabled: screen.vm.header.hasNext === true
                    ToolTip.visible: hovered
                    ToolTip.text: "Następny rysunek (→)"
                    ToolTip.delay: 400
                    onClicked: screen.vm.goNext()
                }
            }
            RowLayout {
                id: aiActionSlot
                objectName: "aiActionSlot"
                spacing: 8
                AppButton {
                    objectName: "aiButton"
                    visible: screen.vm.aiOffered
                    text: screen.vm.aiRunning ? "🤖 Wyceniam wstępnie…" : "🤖 Wstępna wycena AI"
                    enabled: !screen.vm.aiRunning
                    ToolTip.visible: hovered
                    ToolTip.text: "Odczytaj materiał, ilość, operacje i usługi zewnętrzne z rysunku (i modelu 3D, jeśli otwarty) za pomocą AI"
                    ToolTip.delay: 400
                    onClicked: screen.analyzeWithAi()
                }
            }
            Rectangle {
                visible: screen.vm.saved
                implicitHeight: 26
                implicitWidth: savedText.implicitWidth + 20
                radius: 13
                color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.15)
                TextLabel {
                    id: savedText
                    anchors.centerIn: parent
                    text: "Zapisano"
                    color: Theme.accentText
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }
            TextLabel {
                Layout.maximumWidth: 320
                visible: screen.vm.saveError !== ""
                text: screen.vm.saveError
                color: Theme.dangerText
                font.pixelSize: 12
                elide: Text.ElideRight
                ToolTip.visible: truncated && errorHover.hovered
                ToolTip.text: text
                HoverHandler { id: errorHover }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            RowLayout {
                anchors.fill: parent
                spacing: 16

                Flickable {
                    id: formScroll
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visible: !screen.drawingExpanded
                    clip: true
                    contentWidth: width
                    contentHeight: formColumn.implicitHeight + 24
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                    // A field reached with Tab scrolls into view.
                    function reveal(item) {
                        let inside = item
                        while (inside && inside !== formColumn)
                            inside = inside.parent
                        if (!inside)
                            return
                        const top = item.mapToItem(formColumn, 0, 0).y - 12
                        const bottom = top + item.height + 24
                        const highest = Math.max(0, contentHeight - height)
                        if (top < contentY)
                            contentY = Math.max(0, top)
                        else if (bottom > contentY + height)
                            contentY = Math.min(highest, bottom - height)
                    }
                    Connections {
                        target: screen.Window.window
                        function onActiveFocusItemChanged() { formScroll.reveal(screen.Window.activeFocusItem) }
                    }
                    Binding {
                        target: formScroll
                        property: "contentY"
                        when: screen.costsShown
                        value: Math.max(0, formScroll.contentHeight - formScroll.height)
                    }

                    ColumnLayout {
                        id: formColumn
                        width: formScroll.width - 12
                        spacing: 14

                        ComponentPricePanel {
                            Layout.fillWidth: true
                            price: screen.vm.price
                        }

                        EditorNote {
                            Layout.fillWidth: true
                            visible: screen.locked
                            icon: "🔒"
                            heading: "Oferta tylko do odczytu"
                            styledText: "Zmień status oferty na <b>Szkic</b>, żeby edytować wycenę."
                        }
                        EditorNote {
                            Layout.fillWidth: true
                            visible: screen.notes.summary !== ""
                            icon: "🤖"
                            heading: "Podsumowanie technologiczne AI"
                            plain: true
                            styledText: screen.notes.summary
                            dismissable: !screen.locked
                            dismissTip: "Usuń podsumowanie"
                            onDismissed: screen.vm.dismissAiSummary()
                        }
                        EditorNote {
                            Layout.fillWidth: true
                            visible: screen.vm.copyPrompt.shown === true
                            icon: "⎘"
                            heading: "Ten element nie jest jeszcze wyceniony."
                            plain: true
                            styledText: "Skopiować materiał, operacje, usługi i marżę z „" + screen.vm.copyPrompt.previousTitle + "”?"
                            AppButton {
                                compact: true
                                text: "Zacznij od zera"
                                onClicked: screen.vm.dismissCopyPrompt()
                            }
                            AppButton {
                                compact: true
                                primary: true
                                text: "Kopiuj z poprzedniego"
                                onClicked: screen.vm.copyFromPrevious()
                            }
                        }

                        Card {
                            Layout.fillWidth: true
                            title: "Ogólne i handlowe"

                            GridLayout {
                                Layout.fillWidth: true
                                columns: formColumn.width > 620 ? 2 : 1
                                columnSpacing: 20
                                rowSpacing: 12
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 1
                                    EditorNumberField {
                                        Layout.fillWidth: true
                                        caption: "Ilość sztuk"
                                        value: screen.form.quantity
                                        readOnly: screen.locked
                                        write: text => screen.vm.setQuantity(text)
                                    }
                                    PresetChips {
                                        Layout.fillWidth: true
                                        visible: !screen.locked
                                        presets: [1, 2, 3, 4, 5, 10, 25, 50, 100]
                                        current: screen.form.quantity
                                        onChosen: value => screen.vm.setQuantity(value)
                                    }
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 1
                                    EditorNumberField {
                                        Layout.fillWidth: true
                                        caption: "Marża %"
                                        value: screen.form.marginPct
                                        readOnly: screen.locked
                                        write: text => screen.vm.setMarginPct(text)
                                    }
                                    PresetChips {
                                        Layout.fillWidth: true
                                        visible: !screen.locked
                                        presets: [10, 15, 20, 25, 30, 40]
                                        suffix: "%"
                                        current: screen.form.marginPct
                                        onChosen: value => screen.vm.setMarginPct(value)
                                    }
                                }
                            }
                        }

                        ComponentMaterialSection {
                            Layout.fillWidth: true
                            editor: screen
                        }
                        ComponentStepsSection {
                            Layout.fillWidth: true
                            editor: screen
                        }
                        ComponentServicesSection {
                            Layout.fillWidth: true
                            editor: screen
                        }
                        ComponentCostsSection {
                            Layout.fillWidth: true
                            editor: screen
                        }
                    }
                }

                DrawingPane {
                    id: drawing
                    app: screen.app
                    Layout.fillHeight: true
                    Layout.preferredWidth: Math.max(260, screen.width * 0.36)
                    pdfData: screen.vm.pdfData
                    pdfName: screen.vm.pdfName
                    stepData: screen.vm.stepData
                    stepName: screen.vm.stepName
                    modelShown: screen.modelShown
                    drawingExpanded: screen.drawingExpanded
                    measureEnabled: false // the measurement is offered in the material section
                    measuring: screen.vm.measuring
                    onModelShownChanged: screen.modelShown = modelShown
                    onDrawingExpandedChanged: screen.drawingExpanded = drawingExpanded
                }
            }

            BusyOverlay {
                anchors.fill: parent
                visible: screen.vm.aiRunning
                text: "Analiza AI w toku — trwa wstępne kalkulowanie wyceny…"
                onCancelRequested: screen.vm.cancelAiAnalysis()
            }
        }
    }
}
