import QtQuick
import QtQuick.Layouts
import Wycenix

// A captioned number field of the component editor. Any text can be typed: `write` hands it to
// the model and answers whether it was taken; text that is no number (a minus, letters, an
// exponent, too large) marks the field until it is left, the stored number stays, and leaving
// shows it again.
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
        validator: null
        value: box.value
        readOnly: box.readOnly
        onEdited: typed => {
            invalid = !box.write(typed)
            touched = invalid
        }
        onActiveFocusChanged: if (!activeFocus) invalid = false
    }
}
