import QtQuick
import Wycenix

// Markup the program writes itself from constants (bold words, links), or outside markup already
// reduced by the sanitiser to links and emphasis (announcements); never user data, which goes
// through TextLabel as plain text. Links open in the system's browser or mail program.
Text {
    id: markup

    required property AppContext app

    color: Theme.textMuted
    linkColor: Theme.brandText
    textFormat: Text.StyledText
    wrapMode: Text.Wrap
    font.pixelSize: 13
    lineHeight: 1.25
    onLinkActivated: link => app.openUrl(link)

    HoverHandler {
        cursorShape: markup.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
