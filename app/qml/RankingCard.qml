import QtQuick
import QtQuick.Layouts
import Wycenix

// A ranking: one row per group with its amount over a bar as long as its share of the largest.
Card {
    id: ranking

    property var rows // RecordListModel: label, text, percent

    readonly property int rowHeight: 46

    TextLabel {
        visible: ranking.rows.count === 0
        text: "Brak danych"
        color: Theme.textFaint
    }

    ListView {
        Layout.fillWidth: true
        Layout.preferredHeight: count * ranking.rowHeight
        visible: count > 0
        interactive: false
        model: ranking.rows
        delegate: Item {
            id: row

            required property var model

            width: ListView.view.width
            height: ranking.rowHeight

            RowLayout {
                id: caption
                width: parent.width
                spacing: 12
                TextLabel {
                    Layout.fillWidth: true
                    text: row.model.label
                    elide: Text.ElideRight
                    font.pixelSize: 13
                }
                TextLabel {
                    text: row.model.text
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
            Rectangle {
                id: track
                anchors.top: caption.bottom
                anchors.topMargin: 6
                width: parent.width
                height: 8
                radius: 4
                color: Theme.surfaceAlt
                Rectangle {
                    width: track.width * row.model.percent / 100
                    height: parent.height
                    radius: 4
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Theme.brand }
                        GradientStop { position: 1; color: Theme.violet }
                    }
                }
            }
        }
    }
}
