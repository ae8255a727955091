import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// The modal editor of one offer field; everything it shows and does is the view model's.
Popup {
    id: editor

    required property OfferDetailModel vm
    readonly property string input: vm.editorInput
    readonly property bool numeric: input === "number"
    readonly property bool textual: input === "text" || numeric

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 440
    modal: true
    focus: true
    padding: 22
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onOpened: {
        if (textual)
            field.forceActiveFocus()
        else if (input === "date")
            dateField.forceActiveFocus()
    }
    onClosed: if (vm.editorField !== "") vm.closeEditor()

    Connections {
        target: editor.vm
        function onEditorChanged() {
            if (editor.vm.editorField !== "" && !editor.visible)
                editor.open()
            else if (editor.vm.editorField === "" && editor.visible)
                editor.close()
        }
    }

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }

    background: Rectangle {
        radius: 14
        color: Theme.surface
        border.color: Theme.border
    }

    contentItem: ColumnLayout {
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            TextLabel {
                Layout.fillWidth: true
                text: "Edytuj " + editor.vm.editorLabel
                font.pixelSize: 17
                font.weight: Font.Bold
            }
            IconButton {
                text: "✕"
                onClicked: editor.vm.closeEditor()
            }
        }

        AppTextField {
            id: field
            Layout.fillWidth: true
            visible: editor.textual
            number: editor.numeric
            value: editor.vm.editorValue
            invalid: editor.vm.editorField === "discountPct" && editor.vm.editorError !== ""
            touched: true
            placeholderText: editor.vm.editorField === "title" ? "Nazwa oferty" : ""
            onEdited: text => editor.vm.setEditorValue(text)
            onAccepted: editor.vm.saveEditor()
        }

        DateField {
            id: dateField
            Layout.fillWidth: true
            visible: editor.input === "date"
            value: visible ? editor.vm.editorValue : ""
            onEdited: day => editor.vm.setEditorValue(day)
            onAccepted: editor.vm.saveEditor()
        }

        ComboBox {
            id: list
            Layout.fillWidth: true
            visible: editor.input === "client" || editor.input === "user"
            model: visible ? editor.vm.editorOptions : []
            textRole: "text"
            valueRole: "value"
            currentIndex: {
                const options = editor.vm.editorOptions
                for (let i = 0; i < options.length; ++i)
                    if (options[i].value === editor.vm.editorValue)
                        return i
                return 0
            }
            onActivated: index => editor.vm.setEditorValue(editor.vm.editorOptions[index].value)
        }

        ChoiceRow {
            visible: editor.input === "currency"
            options: editor.vm.editorOptions.map(o => ({ value: o.value, label: o.text }))
            current: editor.vm.editorValue
            onChosen: value => editor.vm.setEditorValue(value)
        }

        Hint {
            Layout.fillWidth: true
            visible: editor.vm.editorField === "shippingFlat"
            text: "Kwota w walucie bazowej (" + editor.vm.baseCurrency + ")"
        }

        AppButton {
            visible: editor.vm.rateButtonShown
            compact: true
            enabled: !editor.vm.rateFetching
            text: editor.vm.rateFetching ? "Pobieranie kursu…" : "↻ Pobierz aktualny kurs NBP"
            onClicked: editor.vm.fetchRate()
        }

        TextLabel {
            Layout.fillWidth: true
            visible: editor.vm.editorError !== ""
            text: editor.vm.editorError
            color: Theme.dangerText
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 8
            Item { Layout.fillWidth: true }
            AppButton {
                text: "Anuluj"
                onClicked: editor.vm.closeEditor()
            }
            AppButton {
                primary: true
                text: "Zapisz"
                onClicked: editor.vm.saveEditor()
            }
        }
    }
}
