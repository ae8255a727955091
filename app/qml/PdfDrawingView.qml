import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// A PDF drawing: the zoom toolbar over the pages (drawn only near the view) and, on a click,
// the pages over the whole window. `source` takes the drawing's bytes.
Item {
    id: root

    property alias source: pdf.source
    readonly property PdfDrawingViewer viewer: pdf

    PdfDrawingViewer { id: pdf }

    ColumnLayout {
        anchors.fill: parent
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            IconButton {
                objectName: "zoomOut"
                opacity: enabled ? 1 : 0.4
                text: "−"
                enabled: pdf.ready
                onClicked: pdf.zoomOut()
            }
            TextLabel {
                Layout.minimumWidth: 44
                horizontalAlignment: Text.AlignHCenter
                text: pdf.zoomPct + "%"
                color: Theme.textMuted
                font.pixelSize: 12
            }
            IconButton {
                objectName: "zoomIn"
                opacity: enabled ? 1 : 0.4
                text: "+"
                enabled: pdf.ready
                onClicked: pdf.zoomIn()
            }
            IconButton {
                text: "⊡"
                tip: "Dopasuj do szerokości"
                enabled: pdf.ready
                opacity: enabled ? 1 : 0.4
                onClicked: pdf.fitWidth()
            }
            Item { Layout.fillWidth: true }
            TextLabel {
                text: pdf.statusText
                color: Theme.textMuted
                font.pixelSize: 12
            }
        }

        Rectangle {
            id: area

            // Pages follow the area's width in fit mode once a resize has rested (the first
            // width at once); zoomed pages keep their size and the area scrolls.
            readonly property real innerWidth: Math.max(1, width - 32)
            property real fittedWidth: 0
            readonly property real pageWidth: fittedWidth * pdf.zoom

            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: Theme.radius
            color: Theme.surfaceAlt
            border.color: Theme.border
            clip: true

            Component.onCompleted: fittedWidth = innerWidth
            onInnerWidthChanged: {
                if (fittedWidth <= 1)
                    fittedWidth = innerWidth
                else if (pdf.fitMode)
                    refit.restart()
            }
            Timer {
                id: refit
                interval: 100
                onTriggered: area.fittedWidth = area.innerWidth
            }
            Connections {
                target: pdf
                function onZoomChanged() {
                    refit.stop()
                    area.fittedWidth = area.innerWidth
                }
            }

            ListView {
                id: pages
                objectName: "pdfPages"
                anchors.fill: parent
                topMargin: 16
                bottomMargin: 16
                spacing: 16
                model: pdf.pages
                contentWidth: Math.max(width, area.pageWidth + 32)
                flickableDirection: Flickable.AutoFlickIfNeeded
                boundsBehavior: Flickable.StopAtBounds
                cacheBuffer: Math.max(0, height)
                visible: pdf.hasSource
                ScrollBar.vertical: ScrollBar {}
                ScrollBar.horizontal: ScrollBar {}

                delegate: Item {
                    id: row
                    required property int page
                    required property real aspect
                    width: pages.contentWidth
                    height: area.pageWidth * aspect
                    PdfPageItem {
                        x: Math.max(16, (pages.contentWidth - width) / 2)
                        width: area.pageWidth
                        height: row.height
                        viewer: pdf
                        page: row.page
                    }
                }
            }

            // Clicks open the overlay; Ctrl+wheel zooms, any other wheel scrolls the pages.
            MouseArea {
                anchors.fill: parent
                cursorShape: pdf.ready ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: pdf.openExpanded()
                onWheel: wheel => {
                    const zooming = (wheel.modifiers & (Qt.ControlModifier | Qt.MetaModifier)) !== 0
                    wheel.accepted = zooming && pdf.wheelZoom(wheel.angleDelta.y)
                }
            }

            ColumnLayout {
                anchors.centerIn: parent
                width: parent.width - 48
                visible: !pdf.hasSource && !pdf.loading
                spacing: 6
                TextLabel {
                    Layout.alignment: Qt.AlignHCenter
                    text: "📐"
                    font.pixelSize: 34
                }
                TextLabel {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Brak rysunku"
                    font.weight: Font.DemiBold
                }
                Hint {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: "Wczytaj plik PDF, aby zobaczyć podgląd"
                }
            }

            ColumnLayout {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 360)
                visible: pdf.error !== ""
                spacing: 8
                TextLabel {
                    Layout.alignment: Qt.AlignHCenter
                    text: "⚠️"
                    font.pixelSize: 30
                }
                TextLabel {
                    objectName: "pdfError"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: pdf.error
                    color: Theme.dangerText
                }
                RowLayout {
                    Layout.fillWidth: true
                    visible: pdf.passwordNeeded
                    spacing: 6
                    AppTextField {
                        id: password
                        objectName: "pdfPassword"
                        Layout.fillWidth: true
                        echoMode: TextInput.Password
                        placeholderText: "Hasło do pliku"
                        onAccepted: open.clicked()
                    }
                    AppButton {
                        id: open
                        compact: true
                        text: "Otwórz"
                        enabled: password.text !== "" && !pdf.loading
                        onClicked: {
                            pdf.unlock(password.text)
                            password.text = ""
                        }
                    }
                }
            }

            Rectangle {
                id: hint
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 14
                width: hintText.implicitWidth + 20
                height: hintText.implicitHeight + 10
                radius: height / 2
                color: Qt.rgba(0, 0, 0, 0.7)
                opacity: 0
                visible: pdf.ready
                TextLabel {
                    id: hintText
                    anchors.centerIn: parent
                    text: "Kliknij, aby powiększyć • scroll przewija • Ctrl+scroll zoom"
                    color: "white"
                    font.pixelSize: 12
                }
                SequentialAnimation {
                    id: hintShow
                    PauseAnimation { duration: 525 }
                    NumberAnimation { target: hint; property: "opacity"; to: 0.85; duration: 525 }
                    PauseAnimation { duration: 1400 }
                    NumberAnimation { target: hint; property: "opacity"; to: 0; duration: 1050 }
                }
                Connections {
                    target: pdf
                    function onStateChanged() {
                        if (pdf.ready && !hint.shown) {
                            hint.shown = true
                            hintShow.restart()
                        } else if (!pdf.ready) {
                            hint.shown = false
                        }
                    }
                }
                property bool shown: false
            }
        }
    }

    Popup {
        id: overlay
        parent: Overlay.overlay
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 12
        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape
        onClosed: pdf.closeExpanded()
        background: Rectangle { color: Qt.rgba(0, 0, 0, 0.92) }

        contentItem: Item {
            ListView {
                id: expandedPages
                anchors.fill: parent
                spacing: 12
                model: overlay.opened ? pdf.pages : null
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                delegate: PdfPageItem {
                    required page
                    required property real aspect
                    width: expandedPages.width
                    height: width * aspect
                    viewer: pdf
                }
            }
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onClicked: pdf.closeExpanded()
                onWheel: wheel => wheel.accepted = false
                ToolTip.visible: containsMouse
                ToolTip.text: "Kliknij, aby zamknąć"
                ToolTip.delay: 800
            }
            AbstractButton {
                objectName: "closeExpanded"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 8
                width: 40
                height: 40
                Accessible.name: "Zamknij"
                onClicked: pdf.closeExpanded()
                contentItem: Text {
                    text: "✕"
                    color: "white"
                    font.pixelSize: 18
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                // Dark with a light rim, so that it shows over the white page as over the margin.
                background: Rectangle {
                    radius: width / 2
                    color: parent.hovered ? Qt.rgba(0.2, 0.2, 0.2, 0.95) : Qt.rgba(0, 0, 0, 0.75)
                    border.color: Qt.rgba(1, 1, 1, 0.35)
                }
            }
        }
    }

    Connections {
        target: pdf
        function onExpandedChanged() {
            if (pdf.expanded)
                overlay.open()
            else
                overlay.close()
        }
    }
}
