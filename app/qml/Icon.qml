import QtQuick

// A built-in line icon in the given colour.
Item {
    id: icon

    property string name
    property color color: "black"
    property int size: 20

    implicitWidth: size
    implicitHeight: size

    Image {
        anchors.fill: parent
        source: icon.name === "" ? "" : "image://icons/" + icon.name + "/" + icon.color.toString().slice(1)
        sourceSize: Qt.size(icon.size * 2, icon.size * 2)
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
}
