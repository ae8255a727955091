import QtQuick
import QtQuick.Layouts
import Wycenix

// A labelled text field of a form.
ColumnLayout {
    id: form

    property string label
    property bool required: false
    property alias value: input.value
    property alias placeholder: input.placeholderText
    property alias echoMode: input.echoMode
    property alias number: input.number
    property alias field: input

    signal edited(string text)
    signal accepted

    spacing: 6

    FieldCaption {
        text: form.label + (form.required ? " *" : "")
    }
    AppTextField {
        id: input
        Layout.fillWidth: true
        onEdited: text => form.edited(text)
        onAccepted: form.accepted()
    }
}
