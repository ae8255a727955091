import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// A note of the component editor: an icon, an optional heading, styled text the model wrote
// (names from documents escaped), and a "✕" while it may be dismissed.
Rectangle {
    id: note

    property string icon
    property string heading
    property string styledText
    property bool plain: false // the text is data (an AI summary, a title), never markup
    property bool warning: false
    property bool dismissable: false
    property string dismissTip: "Ukryj"
    default property alias extra: extraRow.data

    signal dismissed

    readonly property color tone: warning ? Theme.warn : Theme.brand

    implicitHeight: row.implicitHeight + 18
    radius: 8
    color: warning ? Theme.warnSoft : Theme.brandSoft
    border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.4)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 9
        anchors.leftMargin: 12
        spacing: 10
        TextLabel {
            Layout.alignment: Qt.AlignTop
            text: note.icon
            font.pixelSize: 15
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            TextLabel {
                Layout.fillWidth: true
                visible: note.heading !== ""
                text: note.heading
                font.weight: Font.DemiBold
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
            Text {
                Layout.fillWidth: true
                text: note.styledText
                textFormat: note.plain ? Text.PlainText : Text.StyledText
                color: note.heading !== "" ? Theme.textMuted : Theme.text
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
            RowLayout {
                id: extraRow
                visible: children.length > 0
                spacing: 8
            }
        }
        IconButton {
            Layout.alignment: Qt.AlignTop
            visible: note.dismissable
            text: "✕"
            tip: note.dismissTip
            onClicked: note.dismissed()
        }
    }
}
