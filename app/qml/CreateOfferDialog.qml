import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// "Nowa oferta": title, client and drawings (picked, or dropped on the window while it is open).
// Its host opens and closes it (`isOpen` in, `openChangeRequested` out) and gets the request
// from "Utwórz" (`createRequested`: title or null, clientId or null, files); the fields are then
// cleared. The host passes the request to app.offerCreation.
ModalDialog {
    id: dialog

    required property AppContext app
    property bool isOpen: false

    signal openChangeRequested(bool isOpen)
    signal createRequested(var request)

    readonly property CreateOfferModel vm: app.createCreateOfferModel(dialog)

    objectName: "createOfferDialog"
    heading: "Nowa oferta"
    preferredWidth: 620

    onIsOpenChanged: isOpen ? open() : close()
    Component.onCompleted: if (isOpen) open()
    onClosed: if (isOpen) openChangeRequested(false)

    Binding {
        target: dialog.vm
        property: "listening"
        value: dialog.visible
    }

    FormField {
        Layout.fillWidth: true
        label: "Tytuł oferty"
        placeholder: "np. Korpusy pompy — partia 1"
        value: dialog.vm.title
        onEdited: text => dialog.vm.title = text
    }

    ClientPicker {
        Layout.fillWidth: true
        choices: dialog.vm.clientChoices
        currentId: dialog.vm.clientId
        onPicked: id => dialog.vm.clientId = id
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6

        FieldCaption {
            text: "Rysunki (PDF / STEP)"
        }

        Rectangle {
            id: zone
            readonly property bool empty: dialog.vm.files.length === 0
            Layout.fillWidth: true
            // Many drawings scroll inside the zone, so the dialog keeps to the window.
            implicitHeight: empty ? 132 : Math.min(chips.implicitHeight, 236) + 28
            radius: 10
            color: dialog.vm.hovering ? Theme.brandSoft : Theme.surfaceAlt
            border.width: dialog.vm.hovering || zone.activeFocus ? 2 : 1
            border.color: dialog.vm.hovering || zone.activeFocus ? Theme.brand : Theme.border
            activeFocusOnTab: true
            Keys.onReturnPressed: dialog.vm.pickFiles()
            Keys.onEnterPressed: dialog.vm.pickFiles()

            // Under the chips, so their "✕" keep their own clicks.
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    zone.forceActiveFocus()
                    dialog.vm.pickFiles()
                }
            }

            ColumnLayout {
                visible: zone.empty
                anchors.centerIn: parent
                width: parent.width - 40
                spacing: 6
                TextLabel {
                    Layout.alignment: Qt.AlignHCenter
                    text: "📄"
                    font.pixelSize: 28
                }
                TextLabel {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: "Przeciągnij i upuść rysunki PDF lub STEP lub kliknij, aby wybrać"
                    wrapMode: Text.Wrap
                }
                TextLabel {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: "Wiele plików — PDF lub STEP (.step/.stp)"
                    color: Theme.textFaint
                    font.pixelSize: 12
                }
            }

            Flickable {
                id: chipScroll
                visible: !zone.empty
                x: 14
                y: 14
                width: parent.width - 28
                height: parent.height - 28
                clip: true
                contentHeight: chips.implicitHeight
                // Only a zone that scrolls takes the pointer; otherwise a click opens the chooser.
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                Flow {
                    id: chips
                    width: chipScroll.width
                    spacing: 8

                    Repeater {
                        model: dialog.vm.files
                        delegate: Rectangle {
                            id: chip
                            required property var modelData
                            required property int index
                            implicitWidth: chipRow.implicitWidth + 16
                            implicitHeight: 32
                            radius: 7
                            color: Theme.surface
                            border.color: Theme.border

                            RowLayout {
                                id: chipRow
                                anchors.verticalCenter: parent.verticalCenter
                                x: 10
                                spacing: 4
                                TextLabel {
                                    id: chipName
                                    Layout.maximumWidth: 240
                                    text: chip.modelData.name
                                    font.pixelSize: 13
                                    elide: Text.ElideMiddle
                                    ToolTip.visible: nameHover.hovered
                                    ToolTip.text: chip.modelData.path
                                    ToolTip.delay: 400
                                    HoverHandler { id: nameHover }
                                }
                                IconButton {
                                    implicitWidth: 24
                                    implicitHeight: 24
                                    text: "✕"
                                    tip: "Usuń z listy"
                                    onClicked: dialog.vm.removeFile(chip.index)
                                }
                            }
                        }
                    }
                }
            }
        }

        TextLabel {
            visible: !zone.empty
            text: dialog.vm.countText
            color: Theme.textMuted
            font.pixelSize: 12
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 10
        Hint {
            Layout.fillWidth: true
            text: "Rysunki zostaną skopiowane do folderu oferty."
        }
        AppButton {
            text: "Anuluj"
            onClicked: dialog.close()
        }
        AppButton {
            primary: true
            text: "Utwórz"
            onClicked: dialog.createRequested(dialog.vm.takeRequest())
        }
    }
}
