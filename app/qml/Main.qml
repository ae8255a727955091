import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: window
    title: "Wycenix"
    width: 1400
    height: 900
    minimumWidth: 1024
    minimumHeight: 680
    visible: true
}
