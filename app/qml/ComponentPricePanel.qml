import QtQuick
import QtQuick.Layouts
import Wycenix

// The live price of the component: unit price, line value and the unit price's breakdown as a
// bar of six shares with its legend. `price` is the editor model's map.
Rectangle {
    id: panel

    property var price: ({})
    readonly property var segments: price.segments || []
    readonly property var tones: [Theme.brand, Theme.violet, Theme.warn, "#06b6d4", Theme.textFaint, Theme.accent]

    implicitHeight: grid.implicitHeight + 32
    radius: Theme.radius + 2
    color: Theme.surface
    border.color: Theme.border

    GridLayout {
        id: grid
        anchors.fill: parent
        anchors.margins: 16
        columns: panel.width > 760 ? 3 : 2
        columnSpacing: 24
        rowSpacing: 14

        ColumnLayout {
            spacing: 2
            FieldCaption { text: "Cena / szt." }
            TextLabel {
                text: panel.price.unitPrice || ""
                font.pixelSize: 24
                font.weight: Font.Bold
                color: Theme.brandText
            }
            TextLabel {
                text: panel.price.costLine || ""
                color: Theme.textMuted
                font.pixelSize: 12
            }
        }
        ColumnLayout {
            spacing: 2
            FieldCaption { text: "Wartość pozycji" }
            TextLabel {
                text: panel.price.lineValue || ""
                font.pixelSize: 24
                font.weight: Font.Bold
            }
            TextLabel {
                text: panel.price.lineCaption || ""
                color: Theme.textMuted
                font.pixelSize: 12
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.columnSpan: grid.columns === 3 ? 1 : 2
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                FieldCaption { Layout.fillWidth: true; text: "Rozbicie ceny jednostkowej" }
                TextLabel {
                    text: "koszt wytworzenia"
                    color: Theme.textMuted
                    font.pixelSize: 12
                }
                TextLabel {
                    text: panel.price.costPerPart || ""
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }
            Rectangle {
                id: bar
                Layout.fillWidth: true
                implicitHeight: 10
                radius: 5
                color: Theme.surfaceAlt
                clip: true
                Row {
                    anchors.fill: parent
                    Repeater {
                        model: panel.segments
                        delegate: Rectangle {
                            required property var modelData
                            required property int index
                            width: bar.width * modelData.share / 100
                            height: bar.height
                            color: panel.tones[index]
                        }
                    }
                }
            }
            Flow {
                Layout.fillWidth: true
                spacing: 12
                Repeater {
                    model: panel.segments
                    delegate: Row {
                        required property var modelData
                        required property int index
                        spacing: 5
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8
                            height: 8
                            radius: 2
                            color: panel.tones[index]
                        }
                        TextLabel {
                            text: modelData.label + " " + modelData.amount
                            color: Theme.textMuted
                            font.pixelSize: 11
                        }
                    }
                }
            }
        }
    }
}
