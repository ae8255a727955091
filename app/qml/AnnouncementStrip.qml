import QtQuick
import QtQuick.Layouts
import Wycenix

// The maker's announcements as a stack of cards. The store has already reduced the text to
// links and emphasis; links and the action button open in the system's browser.
ColumnLayout {
    id: strip

    required property AppContext app
    readonly property AnnouncementStore store: app.announcements

    visible: store.visible.length > 0
    spacing: 10

    Repeater {
        model: strip.store.visible
        delegate: Rectangle {
            id: card

            required property var modelData
            // "info" blue, "warning" amber, "success" green; any other level has no colour.
            readonly property bool toned: modelData.tone !== ""
            readonly property color tone: modelData.tone === "warning" ? Theme.warnText
                                          : modelData.tone === "success" ? Theme.accentText
                                          : modelData.tone === "info" ? Theme.brandText : Theme.textMuted

            objectName: "announcement-" + modelData.id
            Layout.fillWidth: true
            implicitHeight: row.implicitHeight + 24
            radius: Theme.radius + 2
            color: toned ? Qt.rgba(tone.r, tone.g, tone.b, Theme.dark ? 0.10 : 0.08) : Theme.surface
            border.color: toned ? Qt.rgba(tone.r, tone.g, tone.b, 0.45) : Theme.border

            RowLayout {
                id: row
                anchors.fill: parent
                anchors.margins: 12
                anchors.leftMargin: 16
                spacing: 12

                TextLabel {
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 1
                    text: card.modelData.icon
                    color: card.tone
                    font.pixelSize: 16
                    font.weight: Font.Bold
                }
                TrustedMarkup {
                    objectName: "announcementText"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    app: strip.app
                    text: card.modelData.html
                    color: Theme.text
                    font.pixelSize: 14
                }
                AppButton {
                    objectName: "announcementButton"
                    Layout.alignment: Qt.AlignVCenter
                    visible: card.modelData.buttonText !== ""
                    compact: true
                    text: card.modelData.buttonText + " →"
                    onClicked: strip.app.openUrl(card.modelData.buttonUrl)
                }
                IconButton {
                    Layout.alignment: Qt.AlignVCenter
                    visible: card.modelData.dismissible
                    text: "✕"
                    tip: "Zamknij"
                    Accessible.name: "Zamknij"
                    onClicked: strip.store.dismiss(card.modelData.id)
                }
            }
        }
    }
}
