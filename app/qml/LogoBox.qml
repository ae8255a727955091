import QtQuick
import QtQuick.Layouts
import Wycenix

// The company logo, or the text for a missing one.
Rectangle {
    id: box

    property string source
    property string emptyText: "Brak\nlogo"

    implicitWidth: 112
    implicitHeight: 112
    radius: Theme.radius
    color: Theme.surfaceAlt
    border.color: Theme.border

    Image {
        anchors.fill: parent
        anchors.margins: 10
        visible: box.source !== ""
        source: box.source
        sourceSize: Qt.size(200, 200)
        fillMode: Image.PreserveAspectFit
        asynchronous: false
    }
    TextLabel {
        anchors.centerIn: parent
        visible: box.source === ""
        text: box.emptyText
        color: Theme.textFaint
        horizontalAlignment: Text.AlignHCenter
    }
}
