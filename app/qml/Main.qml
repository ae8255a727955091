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

    // Nothing typed or waiting for its save is lost: a field being typed in commits as it loses
    // the focus, then everything pending is written; a failed write keeps the window open.
    onClosing: close => {
        frame.forceActiveFocus()
        close.accepted = app.commitBeforeClosing()
    }

    Binding {
        target: Theme
        property: "name"
        value: window.app.themeName
    }

    Shell {
        id: frame
        anchors.fill: parent
        app: window.app
    }
}
