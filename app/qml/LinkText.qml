import QtQuick
import Wycenix

// A text that acts as a link inside the program.
TextLabel {
    id: link

    signal clicked

    color: Theme.brandText
    font.pixelSize: 13
    font.weight: Font.DemiBold

    HoverHandler { cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: link.clicked() }
}
