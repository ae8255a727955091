import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// The offer document as the customer gets it: the white sheet, and above it the state of its PDF
// in the offer's folder, which the user drags from here into a mail or a folder.
ScreenPage {
    id: screen

    required property AppContext app
    readonly property OfferViewModel vm: app.createOfferViewModel(app.router.param("offerId"), screen)
    // A picture waits for the automatic export.
    readonly property bool busy: vm.busy

    objectName: "offerViewScreen"
    maxWidth: 900

    // The export starts once the screen is laid out and shown.
    Timer {
        interval: 150
        running: true
        onTriggered: screen.vm.exportIfStale()
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        AppButton {
            text: "← Oferta"
            onClicked: screen.vm.back()
        }
        Item {
            Layout.fillWidth: true
        }
        TextLabel {
            objectName: "skippedDrawings"
            visible: text !== ""
            text: screen.vm.skippedText
            color: Theme.warnText
            elide: Text.ElideRight
            Layout.maximumWidth: 360
            HoverHandler {
                id: skippedHover
            }
            ToolTip.visible: skippedHover.hovered
            ToolTip.text: screen.vm.skippedDetails
        }
        TextLabel {
            visible: screen.vm.generating
            text: "⏳ Aktualizowanie PDF…"
            color: Theme.textMuted
        }
        AbstractButton {
            id: fileCard

            objectName: "pdfFileCard"
            visible: screen.vm.pdfReady
            implicitWidth: cardRow.implicitWidth + 24
            implicitHeight: cardRow.implicitHeight + 14
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.delay: 400
            ToolTip.text: "Przeciągnij, by dołączyć plik do maila lub upuścić w folderze"
            onPressed: screen.vm.startFileDrag()

            background: Rectangle {
                radius: Theme.radius
                color: fileCard.hovered ? Theme.hover : Theme.surface
                border.color: Theme.border
            }
            contentItem: RowLayout {
                id: cardRow
                spacing: 8
                TextLabel {
                    text: "📄"
                    font.pixelSize: 20
                }
                ColumnLayout {
                    spacing: 0
                    TextLabel {
                        text: screen.vm.pdfFilename
                        font.weight: Font.Bold
                    }
                    TextLabel {
                        text: "przeciągnij, aby wysłać"
                        color: Theme.textMuted
                        font.pixelSize: 12
                    }
                }
                TextLabel {
                    text: "⠿"
                    color: Theme.textFaint
                }
            }
        }
        AppButton {
            objectName: "pdfErrorChip"
            visible: screen.vm.generateError
            text: " ⚠ Błąd generowania — kliknij, by ponowić "
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.delay: 400
            ToolTip.text: "Kliknij, aby spróbować ponownie"
            onClicked: screen.vm.regeneratePdf()
        }
    }

    EmptyState {
        Layout.fillWidth: true
        visible: !screen.vm.found
        mark: "🔍"
        text: "Nie znaleziono oferty."
    }

    OfferSheetItem {
        objectName: "offerSheet"
        Layout.fillWidth: true
        Layout.preferredHeight: implicitHeight
        visible: screen.vm.found
        source: screen.vm
    }
}
