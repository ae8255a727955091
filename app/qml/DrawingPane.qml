import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Wycenix

// A component's drawing beside its editor or production view: the PDF drawing, the STEP model,
// or a switch between them (the PDF first) when it has both. The host fetches the bytes and
// decides whether the "🧊 Gabaryt z modelu 3D" measurement is offered.
Item {
    id: pane

    required property AppContext app
    // The drawing's and the model's bytes (empty for none) and their file names, the shown one's
    // named above the viewer.
    property var pdfData
    property string pdfName
    property var stepData
    property string stepName
    // The switch shows the model; meaningful only when there are both.
    property bool modelShown: false
    // The PDF drawing fills the window.
    property bool drawingExpanded: false
    // The host offers the measurement (a model loaded, a draft offer); `measuring` while it runs.
    property bool measureEnabled: false
    property bool measuring: false

    readonly property bool hasPdf: pane.byteCount(pdfData) > 0
    readonly property bool hasStep: pane.byteCount(stepData) > 0
    readonly property bool showingModel: hasStep && (modelShown || !hasPdf)
    // A shown viewer is still reading its file.
    readonly property bool busy: showingModel ? (stepViewer !== null && stepViewer.loading) : pdfViewer.loading
    // The PDF viewer's model, and the 3D view's (null while there is no model file).
    readonly property PdfDrawingViewer pdfViewer: pdfView.viewer
    readonly property StepModelViewer stepViewer: stepView.item !== null ? stepView.item.viewer : null

    signal measureRequested()

    // The shown model's picture as PNG in Base64, given to `done`; "" when no model is shown.
    // The size of a file's bytes; 0 for none. A null QByteArray reaches QML as an ArrayBuffer whose
    // byteLength throws in Qt 6.4, and hosts hand one over before their files are read.
    function byteCount(data) {
        if (data === undefined || data === null)
            return 0;
        try {
            return data.byteLength;
        } catch (error) {
            return 0;
        }
    }

    function captureSnapshotBase64(done) {
        if (showingModel && stepViewer !== null)
            stepViewer.captureSnapshotBase64(done)
        else
            done("")
    }

    onDrawingExpandedChanged: syncExpanded()
    function syncExpanded() {
        if (drawingExpanded && !showingModel)
            pdfView.viewer.openExpanded()
        else if (!drawingExpanded)
            pdfView.viewer.closeExpanded()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            visible: (pane.hasPdf && pane.hasStep) || pane.measureEnabled || shownName.text !== ""

            Row {
                objectName: "drawingSwitch"
                visible: pane.hasPdf && pane.hasStep
                spacing: 4
                Repeater {
                    model: [{ label: "📄 PDF", model: false }, { label: "🧊 3D (STEP)", model: true }]
                    delegate: AppButton {
                        required property var modelData
                        compact: true
                        text: modelData.label
                        primary: pane.modelShown === modelData.model
                        onClicked: pane.modelShown = modelData.model
                    }
                }
            }
            // The shown file's name, with the whole name in a tooltip when it is cut.
            TextLabel {
                id: shownName
                objectName: "shownName"
                Layout.fillWidth: true
                text: pane.showingModel ? pane.stepName : (pane.hasPdf ? pane.pdfName : "")
                color: Theme.textMuted
                font.pixelSize: 12
                elide: Text.ElideMiddle
                ToolTip.visible: truncated && nameHover.hovered
                ToolTip.text: text
                HoverHandler { id: nameHover }
            }
            AppButton {
                objectName: "measureButton"
                visible: pane.measureEnabled
                compact: true
                enabled: !pane.measuring
                text: pane.measuring ? "Obliczanie…" : "🧊 Gabaryt z modelu 3D"
                ToolTip.visible: hovered
                ToolTip.delay: 400
                ToolTip.text: "Wylicz długość/szerokość/wysokość (lub średnicę), objętość i powierzchnię detalu z modelu STEP"
                onClicked: pane.measureRequested()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            PdfDrawingView {
                id: pdfView
                anchors.fill: parent
                visible: !pane.showingModel
                source: pane.hasPdf ? pane.pdfData : new ArrayBuffer(0)
            }

            // Made only while there is a model: screens without one never start the 3D renderer.
            Loader {
                id: stepView
                anchors.fill: parent
                active: pane.hasStep
                visible: pane.showingModel
                sourceComponent: StepModelView {
                    app: pane.app
                    source: pane.hasStep ? pane.stepData : new ArrayBuffer(0)
                }
            }
        }
    }

    Connections {
        target: pdfView.viewer
        function onExpandedChanged() {
            pane.drawingExpanded = pdfView.viewer.expanded
        }
        function onStateChanged() {
            if (pdfView.viewer.ready)
                pane.syncExpanded()
        }
    }
}
