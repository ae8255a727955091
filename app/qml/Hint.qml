import QtQuick
import Wycenix

// A quiet line of advice under a form.
TextLabel {
    color: Theme.textFaint
    font.pixelSize: 12
    wrapMode: Text.Wrap
}
