import QtQuick
import Wycenix

// The keyboard focus mark of a button: a brand-coloured ring just outside it, shown only while
// the focus came from the keyboard (Tab), never after a click.
Rectangle {
    property int ringRadius: 10

    anchors.fill: parent
    anchors.margins: -3
    z: 10
    radius: ringRadius
    color: "transparent"
    border.width: 2
    border.color: Theme.brand
    visible: parent.visualFocus === true
}
