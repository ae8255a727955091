import QtQuick
import QtQuick.Layouts
import Wycenix

// What a list shows in place of its table when nothing is in it: a large mark and a sentence
// (only the sentence while the list is still being read).
Card {
    id: empty

    property string mark
    property string text

    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: 28
        Layout.bottomMargin: 28
        spacing: 10
        TextLabel {
            Layout.alignment: Qt.AlignHCenter
            visible: empty.mark !== ""
            text: empty.mark
            font.pixelSize: 34
        }
        TextLabel {
            Layout.fillWidth: true
            text: empty.text
            color: Theme.textMuted
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
