import QtQuick
import QtQuick.Layouts
import Wycenix

// The frame every screen lives in: sidebar, workspace banner and the current route's screen,
// created fresh on every navigation.
Item {
    id: shell

    required property AppContext app

    // Screens built so far; other routes show an empty content area until theirs arrive.
    readonly property var screenFiles: ({
        "Clients": "ClientsScreen.qml",
        "ComponentEditor": "ComponentEditorScreen.qml",
        "Dashboard": "DashboardScreen.qml",
        "Offers": "OffersScreen.qml",
        "OfferDetail": "OfferDetailScreen.qml",
        "OfferView": "OfferViewScreen.qml",
        "Onboarding": "OnboardingScreen.qml",
        "ProductionCard": "ProductionCardScreen.qml",
        "ProductionComponentView": "ProductionComponentScreen.qml",
        "ProductionDetail": "ProductionDetailScreen.qml",
        "ProductionList": "ProductionListScreen.qml",
        "ProductionScan": "ProductionScanScreen.qml",
        "Settings": "SettingsScreen.qml",
        "Statistics": "StatisticsScreen.qml"
    })

    function showCurrentRoute() {
        const file = screenFiles[app.router.screen]
        content.source = ""
        if (file)
            content.setSource(Qt.resolvedUrl(file), { "app": app })
    }

    Component.onCompleted: showCurrentRoute()

    Connections {
        target: shell.app.router
        // A field being typed in commits what it holds as it loses the focus.
        function onLeaving() { shell.forceActiveFocus() }
        function onNavigated() { shell.showCurrentRoute() }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Sidebar {
            Layout.fillHeight: true
            visible: !shell.app.shell.isOnboarding
            app: shell.app
            iconsOnly: shell.app.shell.sidebarCollapsed || shell.width <= 820
        }

        // Banner and notice stacked above the screen. A plain column and anchors: a layout kept
        // the screen below a banner that had hidden itself when the window grew at the same time.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Column {
                id: header
                width: parent.width

                WorkspaceBanner {
                    width: parent.width
                    visible: !shell.app.shell.hasWorkspace
                    app: shell.app
                }

                // What the stores have to tell (a settings document it could not use, a failed load).
                Rectangle {
                    width: parent.width
                    visible: shell.app.notice !== ""
                    implicitHeight: Math.max(noticeText.implicitHeight, retryButton.visible ? retryButton.height : 0) + 20
                    color: Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.12)
                    TextLabel {
                        id: noticeText
                        anchors.verticalCenter: parent.verticalCenter
                        x: 24
                        width: parent.width - 48 - (retryButton.visible ? retryButton.width + 16 : 0)
                        text: shell.app.notice
                        wrapMode: Text.Wrap
                    }
                    AppButton {
                        id: retryButton
                        objectName: "noticeRetry"
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.right: parent.right
                        anchors.rightMargin: 24
                        visible: shell.app.retryOffered
                        compact: true
                        text: "Ponów"
                        onClicked: shell.app.retry()
                    }
                }
            }

            Loader {
                id: content
                objectName: "screenLoader"
                anchors.top: header.bottom
                anchors.bottom: parent.bottom
                width: parent.width
            }
        }
    }
}
