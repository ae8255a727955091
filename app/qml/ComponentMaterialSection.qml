import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// The component editor's section "Materiał": the measurement from the STEP model, the AI note,
// the measured figures, the catalog material, the stock's shape and size and the stock line.
Card {
    id: section

    required property Item editor
    readonly property var vm: editor.vm
    readonly property var form: editor.form
    readonly property bool locked: editor.locked
    readonly property bool round: form.shape === "round"

    title: "Materiał"

    AppButton {
        visible: section.vm.measureEnabled
        compact: true
        enabled: !section.vm.measuring
        text: section.vm.measuring ? "Obliczanie…" : "🧊 Gabaryt z modelu 3D"
        ToolTip.visible: hovered
        ToolTip.text: "Wylicz długość/szerokość/wysokość (lub średnicę), objętość i powierzchnię detalu z modelu STEP"
        ToolTip.delay: 400
        onClicked: section.vm.measure()
    }

    EditorNote {
        Layout.fillWidth: true
        visible: section.editor.notes.material.shown === true
        icon: section.editor.notes.material.warning ? "⚠" : "🤖"
        warning: section.editor.notes.material.warning === true
        styledText: section.editor.notes.material.text || ""
        dismissable: !section.locked
        onDismissed: section.vm.dismissAiNote("material")
    }

    Flow {
        Layout.fillWidth: true
        visible: section.form.figures.shown === true
        spacing: 10
        Repeater {
            model: [
                { icon: "📐", caption: "Objętość detalu", value: section.form.figures.volume },
                { icon: "◻️", caption: "Powierzchnia", value: section.form.figures.area },
                { icon: "⚖️", caption: "Masa netto", value: section.form.figures.mass }
            ]
            delegate: Rectangle {
                required property var modelData
                implicitWidth: figure.implicitWidth + 24
                implicitHeight: figure.implicitHeight + 14
                radius: 8
                color: Theme.surfaceAlt
                border.color: Theme.border
                RowLayout {
                    id: figure
                    anchors.centerIn: parent
                    spacing: 8
                    TextLabel { text: modelData.icon; font.pixelSize: 16 }
                    ColumnLayout {
                        spacing: 0
                        FieldCaption { text: modelData.caption; font.pixelSize: 11 }
                        TextLabel { text: modelData.value; font.weight: Font.DemiBold; font.pixelSize: 13 }
                    }
                }
            }
        }
    }

    GridLayout {
        Layout.fillWidth: true
        columns: section.width > 560 ? 2 : 1
        columnSpacing: 16
        rowSpacing: 10

        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 4
            FieldCaption { text: "Nazwa / gatunek" }
            EditorChoice {
                Layout.fillWidth: true
                enabled: !section.locked
                model: section.vm.materialOptions
                choice: section.form.materialChoice
                storedText: section.form.name
                onChosen: index => section.vm.chooseMaterial(index)
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 4
            FieldCaption { text: "Kształt półfabrykatu" }
            ChoiceRow {
                enabled: !section.locked
                options: [{ value: "block", label: "Blok / płyta" }, { value: "round", label: "Pręt / wałek" }]
                current: section.form.shape
                onChosen: value => section.vm.setShape(value)
            }
        }
    }

    GridLayout {
        Layout.fillWidth: true
        columns: section.width > 560 ? 4 : 2
        columnSpacing: 12
        rowSpacing: 10

        EditorNumberField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            caption: "Długość (mm)"
            value: section.form.length
            readOnly: section.locked
            write: text => section.vm.setMaterialNumber("length", text)
        }
        EditorNumberField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            visible: section.round
            caption: "Średnica (mm)"
            value: section.form.diameter
            readOnly: section.locked
            write: text => section.vm.setMaterialNumber("diameter", text)
        }
        EditorNumberField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            visible: !section.round
            caption: "Szerokość (mm)"
            value: section.form.width
            readOnly: section.locked
            write: text => section.vm.setMaterialNumber("width", text)
        }
        EditorNumberField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            visible: !section.round
            caption: "Wysokość (mm)"
            value: section.form.height
            readOnly: section.locked
            write: text => section.vm.setMaterialNumber("height", text)
        }
        EditorNumberField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            caption: "Naddatek %"
            value: section.form.scrapFactor
            readOnly: section.locked
            write: text => section.vm.setMaterialNumber("scrapFactor", text)
        }
    }

    Text {
        Layout.fillWidth: true
        text: section.form.stockLine || ""
        textFormat: Text.StyledText
        color: Theme.textMuted
        font.pixelSize: 13
        wrapMode: Text.Wrap
    }
}
