import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// A day typed as dd.mm.rrrr, as Polish users write it, or picked from the calendar under "📅".
// `value` and `edited` carry the day as it is stored, YYYY-MM-DD, "" for none; text that is no
// day goes out as typed, so the model can refuse it, and outlines the field.
FocusScope {
    id: root

    property string value
    readonly property bool acceptable: dayOf(input.text) !== null
    readonly property var locale: Qt.locale("pl_PL")

    signal edited(string day)
    signal accepted

    // The stored day of a typed text: "" when empty, null when it is no calendar day.
    function dayOf(text) {
        const typed = text.trim()
        if (typed === "")
            return ""
        const polish = /^(\d{1,2})\.(\d{1,2})\.(\d{4})$/.exec(typed)
        const stored = /^(\d{4})-(\d{2})-(\d{2})$/.exec(typed)
        if (!polish && !stored)
            return null
        const year = Number(polish ? polish[3] : stored[1])
        const month = Number(polish ? polish[2] : stored[2])
        const day = Number(polish ? polish[1] : stored[3])
        const probe = new Date(year, month - 1, day)
        if (probe.getFullYear() !== year || probe.getMonth() !== month - 1 || probe.getDate() !== day)
            return null
        return stored ? typed : year + "-" + twoDigits(month) + "-" + twoDigits(day)
    }

    function twoDigits(n) {
        return (n < 10 ? "0" : "") + n
    }

    // A stored day as the field shows it; anything else unchanged.
    function shownDay(day) {
        const stored = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day)
        return stored ? stored[3] + "." + stored[2] + "." + stored[1] : day
    }

    function pick(year, month, day) {
        const picked = year + "-" + twoDigits(month) + "-" + twoDigits(day)
        input.text = shownDay(picked)
        calendar.close()
        input.forceActiveFocus()
        edited(picked)
    }

    implicitWidth: input.implicitWidth
    implicitHeight: input.implicitHeight

    AppTextField {
        id: input
        anchors.fill: parent
        focus: true
        rightPadding: 40
        placeholderText: "dd.mm.rrrr"
        value: root.shownDay(root.value)
        invalid: !root.acceptable
        touched: true
        onEdited: text => {
            const day = root.dayOf(text)
            root.edited(day === null ? text.trim() : day)
        }
        onAccepted: root.accepted()
        Keys.onDownPressed: event => {
            if (event.modifiers & Qt.AltModifier)
                calendar.open()
            else
                event.accepted = false
        }

        IconButton {
            objectName: "calendarButton"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            text: "📅"
            tip: "Wybierz z kalendarza (Alt+↓)"
            tint: Theme.textMuted
            focusPolicy: Qt.NoFocus
            onClicked: calendar.opened ? calendar.close() : calendar.open()
        }
    }

    Popup {
        id: calendar

        property int month
        property int year
        readonly property string chosen: root.dayOf(input.text) || ""

        function shift(months) {
            const first = new Date(year, month + months, 1)
            month = first.getMonth()
            year = first.getFullYear()
        }

        y: input.height + 4
        x: Math.max(0, input.width - width)
        // Kept inside the window, over the field when there is no room under it.
        margins: 8
        padding: 10
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

        onAboutToShow: {
            const parts = /^(\d{4})-(\d{2})-(\d{2})$/.exec(chosen)
            const shown = parts ? new Date(Number(parts[1]), Number(parts[2]) - 1, 1) : new Date()
            month = shown.getMonth()
            year = shown.getFullYear()
        }

        background: Rectangle {
            radius: 10
            color: Theme.surface
            border.color: Theme.border
        }

        contentItem: ColumnLayout {
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                IconButton {
                    text: "‹"
                    tip: "Poprzedni miesiąc"
                    tint: Theme.text
                    onClicked: calendar.shift(-1)
                }
                TextLabel {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: root.locale.standaloneMonthName(calendar.month) + " " + calendar.year
                    font.weight: Font.DemiBold
                }
                IconButton {
                    text: "›"
                    tip: "Następny miesiąc"
                    tint: Theme.text
                    onClicked: calendar.shift(1)
                }
            }

            DayOfWeekRow {
                Layout.fillWidth: true
                locale: root.locale
                delegate: Text {
                    required property string shortName
                    text: shortName
                    color: Theme.textMuted
                    font.pixelSize: 11
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }

            MonthGrid {
                id: grid
                objectName: "calendarGrid"
                Layout.fillWidth: true
                month: calendar.month
                year: calendar.year
                locale: root.locale
                delegate: AbstractButton {
                    id: dayCell
                    required property var model
                    readonly property string day: model.year + "-" + root.twoDigits(model.month + 1) + "-"
                                                  + root.twoDigits(model.day)
                    readonly property bool inMonth: model.month === grid.month
                    readonly property bool chosen: calendar.chosen === day
                    objectName: "day-" + day
                    implicitWidth: 34
                    implicitHeight: 30
                    hoverEnabled: true
                    text: model.day
                    onClicked: root.pick(model.year, model.month + 1, model.day)
                    contentItem: Text {
                        text: dayCell.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 13
                        font.weight: dayCell.model.today ? Font.Bold : Font.Normal
                        color: dayCell.chosen ? Theme.onBrand : (dayCell.inMonth ? Theme.text : Theme.textFaint)
                    }
                    background: Rectangle {
                        radius: 6
                        color: dayCell.chosen ? Theme.brand : (dayCell.hovered ? Theme.hover : "transparent")
                        border.width: dayCell.model.today && !dayCell.chosen ? 1 : 0
                        border.color: Theme.brand
                    }
                }
            }
        }
    }
}
