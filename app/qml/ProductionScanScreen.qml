import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// The scanner: a hand-held scanner types a job card's code and Enter into the field, which keeps
// the focus whatever was clicked; the card's line shows with its status buttons.
ScreenPage {
    id: screen

    required property AppContext app
    readonly property ProductionScanModel vm: app.createProductionScanModel(screen)
    readonly property var card: vm.card

    objectName: "productionScanScreen"
    maxWidth: 760

    function refocus() {
        Qt.callLater(() => {
            if (screen.visible && !codeField.activeFocus)
                codeField.forceActiveFocus()
        })
    }

    Component.onCompleted: refocus()

    RowLayout {
        Layout.fillWidth: true
        spacing: 14
        AppButton {
            focusPolicy: Qt.NoFocus
            text: "← Produkcja"
            onClicked: screen.vm.back()
        }
        TextLabel {
            text: "🔍 Skaner statusów"
            font.pixelSize: 24
            font.weight: Font.Bold
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        TextLabel {
            text: "🔦"
            font.pixelSize: 22
        }
        TextField {
            id: codeField
            objectName: "scanField"
            Layout.fillWidth: true
            implicitHeight: 44
            leftPadding: 12
            rightPadding: 12
            color: Theme.text
            placeholderText: "Zeskanuj kod z karty produkcyjnej…"
            placeholderTextColor: Theme.textFaint
            font.pixelSize: 16
            selectByMouse: true
            // A scanner's keystrokes go in as they come: no completion, no predictive text.
            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhSensitiveData
            onActiveFocusChanged: if (!activeFocus) screen.refocus()
            Keys.onReturnPressed: submit()
            Keys.onEnterPressed: submit()
            function submit() {
                const scanned = text
                text = ""
                screen.vm.submit(scanned)
            }
            background: Rectangle {
                radius: 8
                color: Theme.surfaceAlt
                border.width: codeField.activeFocus ? 1.5 : 1
                border.color: codeField.activeFocus ? Theme.brand : Theme.border
            }
        }
    }

    TextLabel {
        objectName: "scanError"
        Layout.fillWidth: true
        visible: screen.vm.error !== ""
        text: "⚠ " + screen.vm.error
        color: Theme.dangerText
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
    }

    TextLabel {
        Layout.fillWidth: true
        visible: screen.vm.error === "" && !screen.vm.found
        text: "Skieruj skaner na kod QR na karcie produkcyjnej komponentu."
        color: Theme.textMuted
        wrapMode: Text.Wrap
    }

    Card {
        objectName: "scanCard"
        Layout.fillWidth: true
        visible: screen.vm.found && screen.vm.error === ""

        RowLayout {
            spacing: 10
            Rectangle {
                implicitHeight: 28
                implicitWidth: orderNumber.implicitWidth + 22
                radius: 14
                color: Theme.surfaceAlt
                border.color: Theme.border
                TextLabel {
                    id: orderNumber
                    anchors.centerIn: parent
                    text: screen.card.orderNumber || ""
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
            StatusBadge {
                status: screen.card.status || ""
                label: screen.card.statusLabel || ""
            }
        }
        TextLabel {
            Layout.fillWidth: true
            text: screen.card.title || ""
            font.pixelSize: 22
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        TextLabel {
            Layout.fillWidth: true
            text: screen.card.details || ""
            color: Theme.textMuted
            wrapMode: Text.Wrap
        }
        TextLabel {
            objectName: "scanConfirmation"
            visible: text !== ""
            text: screen.card.confirmation || ""
            color: Theme.accentText
            font.weight: Font.DemiBold
        }
        ProductionStatusButtons {
            Layout.fillWidth: true
            statuses: screen.vm.statuses
            current: screen.card.status || ""
            withMarks: true
            compact: false
            columns: screen.width <= 420 ? 1 : 2
            error: screen.card.statusError || ""
            onChosen: status => screen.vm.setStatus(status)
        }
        LinkText {
            text: "Skanuj kolejny kod"
            onClicked: screen.vm.clear()
        }
    }
}
