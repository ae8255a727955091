import QtQuick
import QtQuick.Layouts
import Wycenix

// A print button for job cards with what the last print did beside it: its failure, the drawings
// it could not attach, or that the file was opened for printing.
RowLayout {
    id: bar

    required property JobCardPrinter printer
    required property string label
    // Besides while a print runs.
    property bool blocked: false

    signal print()

    spacing: 10

    // Keeps the button and its messages at the right end.
    Item {
        Layout.fillWidth: true
    }
    TextLabel {
        objectName: "printError"
        Layout.fillWidth: true
        visible: bar.printer.error !== ""
        text: "⚠ " + bar.printer.error
        color: Theme.dangerText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignRight
    }
    TextLabel {
        objectName: "printWarnings"
        Layout.fillWidth: true
        visible: bar.printer.warnings !== "" && !bar.printer.running
        text: "⚠ " + bar.printer.warnings
        color: Theme.warnText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignRight
    }
    TextLabel {
        visible: bar.printer.savedPath !== "" && !bar.printer.running
        text: "✓ Otwarto do druku"
        color: Theme.accentText
    }
    AppButton {
        objectName: "printButton"
        text: bar.printer.running ? "⏳ Przygotowywanie…" : bar.label
        enabled: !bar.printer.running && !bar.blocked
        onClicked: bar.print()
    }
}
