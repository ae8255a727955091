import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// The start screen: the maker's announcements, the pipeline's figures, the offers needing
// attention and the recent and awaiting offers.
ScreenPage {
    id: screen

    required property AppContext app
    readonly property DashboardModel vm: app.createDashboardModel(screen)

    property bool createDialogOpen: false

    objectName: "dashboardScreen"

    // Every visit asks for the current announcements; the strip shows when they arrive.
    Component.onCompleted: app.announcements.refresh()

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            TextLabel {
                text: "Pulpit"
                font.pixelSize: 26
                font.weight: Font.Bold
            }
            TextLabel {
                text: screen.vm.today
                color: Theme.textMuted
            }
        }
        Item { Layout.fillWidth: true }
        AppButton {
            Layout.alignment: Qt.AlignTop
            primary: true
            text: "+ Nowa oferta"
            onClicked: screen.createDialogOpen = true
        }
    }

    AnnouncementStrip {
        Layout.fillWidth: true
        app: screen.app
    }

    // While the offers are still being read, in place of everything that counts them.
    EmptyState {
        Layout.fillWidth: true
        visible: !screen.vm.hasOffers && screen.vm.loading
        text: "Wczytywanie ofert…"
    }

    EmptyState {
        Layout.fillWidth: true
        visible: screen.vm.unread
        mark: "⚠"
        text: "Nie udało się wczytać ofert — przyczyna i „Ponów” są u góry okna."
    }

    Card {
        Layout.fillWidth: true
        visible: !screen.vm.hasOffers && !screen.vm.loading && !screen.vm.unread

        TextLabel {
            Layout.fillWidth: true
            Layout.topMargin: 24
            horizontalAlignment: Text.AlignHCenter
            text: "📋"
            font.pixelSize: 36
        }
        Text {
            id: startHint
            Layout.fillWidth: true
            Layout.bottomMargin: 24
            horizontalAlignment: Text.AlignHCenter
            // Written here from constants; the link is a route of the program, not an address.
            textFormat: Text.StyledText
            text: "Brak ofert. Zacznij od <a href=\"/offers\">nowej wyceny</a>."
            color: Theme.textMuted
            linkColor: Theme.brandText
            font.pixelSize: 14
            onLinkActivated: link => screen.app.router.navigate(link)
            HoverHandler {
                cursorShape: startHint.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        visible: screen.vm.hasOffers
        spacing: 16

        Repeater {
            model: screen.vm.tiles
            delegate: FigureTile {
                required property var modelData

                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: modelData.label
                tip: modelData.tip
                value: modelData.value
                sub: modelData.sub
                accent: modelData.won
            }
        }
    }

    Card {
        Layout.fillWidth: true
        visible: screen.vm.hasOffers && screen.vm.attention.count > 0

        RowLayout {
            spacing: 8
            TextLabel {
                text: "⚠"
                color: Theme.warnText
                font.pixelSize: 16
                font.weight: Font.Bold
            }
            TextLabel {
                text: screen.vm.attentionTitle
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
        }

        // At most ten rows, all in view.
        ListView {
            Layout.fillWidth: true
            Layout.preferredHeight: count * 38
            interactive: false
            model: screen.vm.attention
            delegate: Rectangle {
                id: due

                required property var model

                width: ListView.view.width
                implicitHeight: 38
                radius: 8
                color: dueHover.hovered ? Theme.hover : "transparent"

                HoverHandler {
                    id: dueHover
                    cursorShape: Qt.PointingHandCursor
                }
                TapHandler {
                    onTapped: screen.app.router.navigate("/offers/" + due.model.id)
                }

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    spacing: 12
                    TextLabel {
                        Layout.preferredWidth: 130
                        text: due.model.number
                        font.weight: Font.DemiBold
                    }
                    TextLabel {
                        Layout.fillWidth: true
                        text: due.model.client
                        color: Theme.textMuted
                        elide: Text.ElideRight
                    }
                    TextLabel {
                        text: due.model.validUntil
                        color: due.model.overdue ? Theme.dangerText
                               : due.model.warn ? Theme.warnText : Theme.textMuted
                        font.weight: due.model.overdue || due.model.warn ? Font.DemiBold : Font.Normal
                    }
                }
            }
        }
    }

    Card {
        Layout.fillWidth: true
        visible: screen.vm.hasOffers && screen.vm.attention.count === 0

        RowLayout {
            spacing: 10
            TextLabel {
                text: "✓"
                color: Theme.accentText
                font.pixelSize: 16
                font.weight: Font.Bold
            }
            TextLabel {
                text: "Brak zaległości — wszystkie oferty są na czasie."
                color: Theme.textMuted
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        visible: screen.vm.hasOffers
        spacing: 16

        OfferTable {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            app: screen.app
            title: "Ostatnie oferty"
            offers: screen.vm.recent
            column: "status"
            linkTo: "/offers"
        }
        OfferTable {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            app: screen.app
            title: "Czekają na decyzję klienta"
            offers: screen.vm.awaiting
            column: "validUntil"
            linkTo: "/offers"
        }
    }

    // The offer list's dialog and creation flow: the new offer's detail opens when it exists.
    CreateOfferDialog {
        app: screen.app
        isOpen: screen.createDialogOpen
        onOpenChangeRequested: open => screen.createDialogOpen = open
        onCreateRequested: request => {
            if (screen.app.offerCreation.create(request))
                screen.createDialogOpen = false
        }
    }
}
