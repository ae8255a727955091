import QtQuick
import QtQuick.Layouts
import Wycenix

// One page of the guide: heading, content, and the way back and forward at the bottom.
ColumnLayout {
    id: page

    property string heading
    property bool showBack: true
    property string forwardText: "Dalej →"
    property bool forwardEnabled: true
    property bool forwardPrimary: true
    default property alias content: body.data

    signal back
    signal forward

    spacing: 22

    TextLabel {
        Layout.fillWidth: true
        text: page.heading
        font.pixelSize: 26
        font.weight: Font.Bold
        wrapMode: Text.Wrap
    }

    ColumnLayout {
        id: body
        Layout.fillWidth: true
        spacing: 14
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 10
        spacing: 10
        AppButton {
            visible: page.showBack
            text: "← Wróć"
            onClicked: page.back()
        }
        Item { Layout.fillWidth: true }
        AppButton {
            visible: page.forwardText !== ""
            text: page.forwardText
            primary: page.forwardPrimary
            enabled: page.forwardEnabled
            onClicked: page.forward()
        }
    }
}
