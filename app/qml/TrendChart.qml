import QtQuick
import QtQuick.Controls
import Wycenix

// The revenue trend: bars laid out by the model in a frame of 600 × 240 units, scaled to the
// chart's width and centred in its height; every bar's amount stands upright above it, its label
// below the base line.
Item {
    id: chart

    property var bars // RecordListModel: label, text, x, width, height, showAmount, empty
    property bool crowded: false

    readonly property real unit: width / 600
    readonly property real baseLine: (240 - 34) * unit

    implicitHeight: 240 * unit

    Item {
        id: frame
        width: parent.width
        height: chart.implicitHeight
        anchors.verticalCenter: parent.verticalCenter

        Rectangle {
            x: 40 * chart.unit
            y: chart.baseLine
            width: 520 * chart.unit
            height: 1
            color: Theme.border
        }

        Repeater {
            model: chart.bars
            delegate: Item {
                id: bar

                required property var model

                x: model.x * chart.unit
                width: model.width * chart.unit
                height: frame.height

                Rectangle {
                    width: parent.width
                    height: bar.model.height * chart.unit
                    y: chart.baseLine - height
                    radius: Math.min(3, width / 3)
                    gradient: Gradient {
                        GradientStop { position: 0; color: Theme.violet }
                        GradientStop { position: 1; color: Theme.brand }
                    }
                }

                // Upright, read from bottom to top, starting just above the bar.
                Text {
                    visible: bar.model.showAmount
                    text: bar.model.text
                    textFormat: Text.PlainText
                    color: bar.model.empty ? Theme.textFaint : Theme.textMuted
                    font.pixelSize: 10 * chart.unit
                    rotation: -90
                    x: (bar.width - width) / 2
                    y: chart.baseLine - bar.model.height * chart.unit - 6 * chart.unit - width / 2 - height / 2
                }

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: chart.baseLine + 8 * chart.unit
                    text: bar.model.label
                    textFormat: Text.PlainText
                    color: Theme.textMuted
                    font.pixelSize: (chart.crowded ? 8 : 11) * chart.unit
                }

                HoverHandler { id: hover }
                ToolTip.visible: hover.hovered
                ToolTip.text: bar.model.label + ": " + bar.model.text
                ToolTip.delay: 100
            }
        }
    }
}
