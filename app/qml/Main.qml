import QtQuick
import QtQuick.Controls
import Wycenix

ApplicationWindow {
    id: window

    required property AppContext app

    title: "Wycenix"
    width: 1400
    height: 900
    minimumWidth: 1024
    minimumHeight: 680
    visible: true
    color: Theme.background
    font.family: Theme.fontFamily
    font.pixelSize: 14

    Component.onCompleted: {
        x = Screen.virtualX + (Screen.width - width) / 2
        y = Screen.virtualY + (Screen.height - height) / 2
    }

    Binding {
        target: Theme
        property: "name"
        value: window.app.themeName
    }

    Shell {
        anchors.fill: parent
        app: window.app
    }
}
