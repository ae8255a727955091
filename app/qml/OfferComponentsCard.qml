import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// The offer's drawings, one row per component, with the quoted meter and the drop zone.
Card {
    id: card

    required property OfferDetailModel vm
    property bool locked: false

    title: "Rysunki / Komponenty"

    // The batch actions, each offered while unlocked for the components it works on; both wait
    // while either runs.
    actions: [
        AppButton {
            objectName: "aiBatchButton"
            compact: true
            visible: !card.locked && card.vm.batch.aiCount > 0
            enabled: !card.vm.batch.running
            text: card.vm.batch.aiLabel
            ToolTip.visible: hovered
            ToolTip.text: "Uruchom analizę AI (materiał, ilość, operacje, usługi) na każdym jeszcze niewycenionym komponencie tej oferty — wycenione zostają bez zmian"
            ToolTip.delay: 400
            onClicked: card.vm.analyzeAllWithAi()
        },
        AppButton {
            objectName: "stepBatchButton"
            compact: true
            visible: !card.locked && card.vm.batch.stepCount > 0
            enabled: !card.vm.batch.running
            text: card.vm.batch.stepLabel
            ToolTip.visible: hovered
            ToolTip.text: "Oblicz gabaryt (długość/szerokość/wysokość lub średnicę, objętość, powierzchnię) z modeli STEP dla wszystkich komponentów, które je mają"
            ToolTip.delay: 400
            onClicked: card.vm.analyzeAllStepBounds()
        }
    ]

    // How many components are quoted.
    RowLayout {
        Layout.fillWidth: true
        visible: card.vm.meter.total > 0
        spacing: 12
        TextLabel {
            text: card.vm.meter.text || ""
            color: Theme.textMuted
            font.pixelSize: 12
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 6
            radius: 3
            color: Theme.surfaceAlt
            border.color: Theme.border
            Rectangle {
                width: parent.width * (card.vm.meter.percent || 0) / 100
                height: parent.height
                radius: 3
                color: Theme.accent
            }
        }
        TextLabel {
            text: (card.vm.meter.percent || 0) + "%"
            color: Theme.textMuted
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }

    // Drop zone: files dragged over the window light it up.
    Rectangle {
        Layout.fillWidth: true
        visible: !card.locked
        implicitHeight: 72
        radius: 10
        color: card.vm.dropHover ? Theme.brandSoft : "transparent"
        border.width: 1.5
        border.color: card.vm.dropHover ? Theme.brand : Theme.border

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 18
            anchors.rightMargin: 14
            spacing: 14
            TextLabel {
                text: "⬇"
                color: Theme.brand
                font.pixelSize: 22
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                TextLabel {
                    text: "Przeciągnij rysunki PDF lub STEP tutaj"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
                Text {
                    Layout.fillWidth: true
                    textFormat: Text.StyledText
                    text: "każdy plik = jeden komponent · PDF lub STEP · folder <b>"
                          + (card.vm.offer.folder || "").replace(/&/g, "&amp;").replace(/</g, "&lt;") + "</b>"
                    color: Theme.textMuted
                    font.pixelSize: 12
                    elide: Text.ElideRight
                }
            }
            TextLabel {
                visible: card.vm.importing
                text: "Kopiowanie…"
                color: Theme.textMuted
                font.pixelSize: 12
            }
            AppButton {
                compact: true
                text: "Wybierz pliki…"
                enabled: !card.vm.importing
                onClicked: card.vm.chooseFiles()
            }
        }
    }

    TextLabel {
        Layout.fillWidth: true
        visible: card.vm.components.length === 0
        text: "Brak komponentów. Dodaj rysunki PDF lub STEP powyżej."
        color: Theme.textFaint
        wrapMode: Text.Wrap
    }

    Repeater {
        model: card.vm.components
        delegate: Rectangle {
            id: row
            required property var modelData
            objectName: "componentRow"
            Layout.fillWidth: true
            implicitHeight: 64
            radius: 10
            color: rowHover.hovered ? Theme.hover : Theme.surfaceAlt
            border.color: Theme.border

            HoverHandler { id: rowHover }
            // Under the row's content, so its "✕" only removes.
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: card.vm.openComponent(row.modelData.id)
            }

            // Unquoted components are still drafts: a warm edge on their left.
            Rectangle {
                visible: !row.modelData.quoted
                x: 0
                width: 3
                height: parent.height - 16
                anchors.verticalCenter: parent.verticalCenter
                radius: 1.5
                color: Theme.warn
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 8
                spacing: 14

                Rectangle {
                    implicitWidth: 46
                    implicitHeight: 46
                    radius: 8
                    color: Theme.surface
                    border.color: Theme.border
                    ColumnLayout {
                        anchors.centerIn: parent
                        spacing: 0
                        TextLabel {
                            Layout.alignment: Qt.AlignHCenter
                            text: row.modelData.isStep ? "🧊" : "📄"
                            font.pixelSize: 16
                        }
                        TextLabel {
                            Layout.alignment: Qt.AlignHCenter
                            text: row.modelData.isStep ? "STEP" : "PDF"
                            color: Theme.textFaint
                            font.pixelSize: 9
                            font.weight: Font.Bold
                        }
                    }
                    Rectangle {
                        visible: row.modelData.hasStep
                        x: parent.width - 14
                        y: -6
                        implicitWidth: 20
                        implicitHeight: 20
                        radius: 10
                        color: Theme.surfaceAlt
                        border.color: Theme.violet
                        TextLabel {
                            anchors.centerIn: parent
                            text: "🧊"
                            font.pixelSize: 10
                        }
                        HoverHandler { id: stepHover }
                        ToolTip.visible: stepHover.hovered
                        ToolTip.text: "Ten komponent ma też dołączony plik STEP"
                        ToolTip.delay: 300
                    }
                }

                // Long drawing names take two lines before they end in "…", whole in the tooltip.
                TextLabel {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 120
                    text: row.modelData.name
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    ToolTip.visible: truncated && nameHover.hovered
                    ToolTip.text: text
                    ToolTip.delay: 400
                    HoverHandler { id: nameHover }
                }

                Repeater {
                    model: [
                        { caption: "Ilość", value: row.modelData.quantity, width: 60, money: false },
                        { caption: "Cena szt.", value: row.modelData.unitPrice, width: 110, money: true },
                        { caption: "Wartość", value: row.modelData.lineValue, width: 120, money: true }
                    ]
                    delegate: ColumnLayout {
                        required property var modelData
                        Layout.preferredWidth: modelData.width
                        spacing: 1
                        TextLabel {
                            Layout.alignment: Qt.AlignRight
                            text: modelData.caption
                            color: Theme.textFaint
                            font.pixelSize: 11
                        }
                        TextLabel {
                            Layout.alignment: Qt.AlignRight
                            text: modelData.value
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            opacity: modelData.money && !row.modelData.quoted ? 0.45 : 1
                        }
                    }
                }

                Rectangle {
                    readonly property color tone: row.modelData.quoted ? Theme.accent : Theme.warn
                    implicitWidth: pill.implicitWidth + 18
                    implicitHeight: 24
                    radius: 12
                    color: Qt.rgba(tone.r, tone.g, tone.b, 0.15)
                    Layout.preferredWidth: 92
                    TextLabel {
                        id: pill
                        anchors.centerIn: parent
                        text: row.modelData.statusLabel
                        color: row.modelData.quoted ? Theme.accentText : Theme.warnText
                        font.pixelSize: 11
                        font.weight: Font.Bold
                    }
                }

                IconButton {
                    visible: !card.locked
                    text: "✕"
                    tip: "Usuń komponent"
                    onClicked: card.vm.removeComponent(row.modelData.id)
                }
            }
        }
    }
}
