import QtQuick
import QtQuick.Shapes
import Wycenix

// The offers by status as a ring: one arc per status with offers, from the top clockwise, each as
// long as its share; the count in the middle. Drawn in a 120 × 120 square scaled to `size`.
Item {
    id: ring

    property var arcs // RecordListModel: startAngle, sweepAngle, color
    property int total: 0
    property real size: 120

    readonly property real unit: size / 120

    implicitWidth: size
    implicitHeight: size
    // Smooth arc edges.
    layer.enabled: true
    layer.samples: 4

    component Arc: Shape {
        id: arcShape
        property real startAngle: 0
        property real sweepAngle: 360
        property color color
        anchors.fill: parent
        ShapePath {
            fillColor: "transparent"
            strokeColor: arcShape.color
            strokeWidth: 18 * ring.unit
            capStyle: ShapePath.FlatCap
            PathAngleArc {
                centerX: 60 * ring.unit
                centerY: 60 * ring.unit
                radiusX: 48 * ring.unit
                radiusY: 48 * ring.unit
                startAngle: arcShape.startAngle
                sweepAngle: arcShape.sweepAngle
            }
        }
    }

    // The plain ring, seen alone when no offer has one of the statuses.
    Arc {
        color: Theme.surfaceAlt
    }
    Repeater {
        model: ring.arcs
        delegate: Arc {
            required property var model
            visible: model.sweepAngle > 0
            startAngle: model.sweepAngle > 0 ? model.startAngle : 0
            sweepAngle: model.sweepAngle
            color: model.color
        }
    }

    Column {
        anchors.centerIn: parent
        TextLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            text: ring.total
            font.pixelSize: 22 * ring.unit
            font.weight: Font.Bold
        }
        TextLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "OFERT"
            color: Theme.textMuted
            font.pixelSize: 9 * ring.unit
            font.letterSpacing: 1
        }
    }
}
