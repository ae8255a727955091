import QtQuick
import QtQuick.Controls
import Wycenix

// A text field that shows `value` from its model without fighting the user's typing: the value
// is written into the field only while it has no focus. Every use binds `value` to state that
// takes what `edited` gives: text put into the field any other way is replaced by `value` when
// the field loses the focus. `invalid` outlines it in the danger colour once it has been touched.
TextField {
    id: field

    property var value
    property bool number: false
    property bool invalid: false
    property bool touched: false

    signal edited(string text)

    function shown(v) {
        if (v === undefined || v === null)
            return ""
        return number ? String(v).replace(".", ",") : String(v)
    }

    implicitHeight: 36
    leftPadding: 10
    rightPadding: 10
    color: Theme.text
    placeholderTextColor: Theme.textFaint
    selectByMouse: true
    selectionColor: Theme.brand
    font.pixelSize: 14
    inputMethodHints: number ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone
    validator: number ? numberValidator : null

    RegularExpressionValidator {
        id: numberValidator
        regularExpression: /^[0-9]*([.,][0-9]*)?$/
    }

    // Shown from its start, as a table cell should be, not scrolled to its end.
    function show() {
        text = shown(value)
        cursorPosition = 0
    }

    Component.onCompleted: show()
    onValueChanged: if (!activeFocus) show()
    onActiveFocusChanged: if (!activeFocus) show()
    onTextEdited: {
        touched = true
        edited(text)
    }

    background: Rectangle {
        radius: 8
        color: Theme.surfaceAlt
        border.width: field.activeFocus || (field.invalid && field.touched) ? 1.5 : 1
        border.color: field.invalid && field.touched ? Theme.danger : (field.activeFocus ? Theme.brand : Theme.border)
    }
}
