import QtQuick
import QtQuick.Layouts
import Wycenix

// A captioned number field of the component editor. `write` hands the typed text to the model
// and answers whether it was taken; refused text marks the field until it is left, and leaving
// shows the stored number again.
ColumnLayout {
    id: box

    property string caption
    property var value
    property bool readOnly: false
    property var write: text => true
    property alias field: input

    spacing: 4

    FieldCaption {
        Layout.fillWidth: true
        text: box.caption
        elide: Text.ElideRight
    }
    AppTextField {
        id: input
        Layout.fillWidth: true
        number: true
        value: box.value
        readOnly: box.readOnly
        onEdited: typed => {
            invalid = !box.write(typed)
            touched = invalid
        }
        onActiveFocusChanged: if (!activeFocus) invalid = false
    }
}
