import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// The drawing beside the component editor's form. Until the drawing viewers arrive it names the
// file shown: the switch between the PDF and the 3D model, the file's icon and name. It takes
// the properties of the drawing pane, so the pane replaces this one file.
Rectangle {
    id: column

    property var pdfData
    property string pdfName
    property var stepData
    property string stepName
    property bool modelShown: false
    property bool drawingExpanded: false
    property bool measureEnabled: false
    property bool measuring: false

    signal measureRequested

    // A component with only a STEP file always shows its model.
    readonly property bool showingModel: stepName !== "" && (modelShown || pdfName === "")

    radius: Theme.radius + 2
    color: Theme.surface
    border.color: Theme.border
    clip: true

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            ChoiceRow {
                visible: column.pdfName !== "" && column.stepName !== ""
                options: [{ value: "pdf", label: "📄 PDF" }, { value: "step", label: "🧊 3D (STEP)" }]
                current: column.modelShown ? "step" : "pdf"
                onChosen: value => column.modelShown = value === "step"
            }
            Item { Layout.fillWidth: true }
            IconButton {
                text: column.drawingExpanded ? "⤡" : "⤢"
                tip: column.drawingExpanded ? "Pokaż formularz" : "Powiększ rysunek"
                onClicked: column.drawingExpanded = !column.drawingExpanded
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 8
            color: Theme.surfaceAlt
            border.color: Theme.border

            ColumnLayout {
                anchors.centerIn: parent
                width: parent.width - 32
                spacing: 8
                TextLabel {
                    Layout.alignment: Qt.AlignHCenter
                    text: column.showingModel ? "🧊" : "📄"
                    font.pixelSize: 48
                }
                TextLabel {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: column.showingModel ? column.stepName : column.pdfName
                    font.weight: Font.DemiBold
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                }
                TextLabel {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: column.showingModel ? "Model 3D (STEP)" : "Rysunek PDF"
                    color: Theme.textFaint
                    font.pixelSize: 12
                }
            }
        }
    }
}
