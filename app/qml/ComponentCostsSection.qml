import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// The component editor's section "Inne koszty": named amounts per piece and per batch, typed in
// the base currency.
Card {
    id: section

    required property Item editor
    readonly property var vm: editor.vm
    readonly property bool locked: editor.locked

    title: "Inne koszty"
    actions: AppButton {
        visible: !section.locked
        compact: true
        text: "+ Koszt"
        onClicked: section.vm.addCost()
    }

    TextLabel {
        Layout.fillWidth: true
        visible: section.vm.costs.count === 0
        text: "Brak dodatkowych kosztów. Kliknij „+ Koszt”, aby dodać np. narzędziówkę, ekspedycję, kontrolę jakości."
        color: Theme.textFaint
        font.pixelSize: 13
        wrapMode: Text.Wrap
    }

    ListView {
        Layout.fillWidth: true
        implicitHeight: contentHeight
        interactive: false
        spacing: 8
        model: section.vm.costs
        delegate: RowLayout {
            id: cost
            required property var model
            width: ListView.view.width
            spacing: 10
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                FieldCaption { text: " " }
                AppTextField {
                    Layout.fillWidth: true
                    placeholderText: "Nazwa kosztu"
                    value: cost.model.name
                    readOnly: section.locked
                    onEdited: text => section.vm.setCostName(cost.model.id, text)
                }
            }
            EditorNumberField {
                Layout.preferredWidth: 110
                Layout.fillWidth: false
                caption: section.vm.baseCurrency + "/szt"
                value: cost.model.costPerPart
                readOnly: section.locked
                write: text => section.vm.setCostAmount(cost.model.id, "costPerPart", text)
            }
            EditorNumberField {
                Layout.preferredWidth: 110
                Layout.fillWidth: false
                caption: section.vm.baseCurrency + "/partia"
                value: cost.model.costFlat
                readOnly: section.locked
                write: text => section.vm.setCostAmount(cost.model.id, "costFlat", text)
            }
            IconButton {
                Layout.alignment: Qt.AlignBottom
                visible: !section.locked
                text: "✕"
                tip: "Usuń koszt"
                onClicked: section.vm.removeCost(cost.model.id)
            }
        }
    }
}
