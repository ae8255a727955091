import QtQuick
import QtQuick.Controls
import Wycenix

// Text of the interface and of the user's data, always shown as plain text: a company name
// such as "<b>ACME</b>" is never taken for markup.
Label {
    color: Theme.text
    textFormat: Text.PlainText
    font.pixelSize: 14
}
