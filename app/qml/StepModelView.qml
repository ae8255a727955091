import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick3D
import Wycenix

// A STEP model in 3D: reset and wireframe over a view that orbits the model (drag turns, wheel
// zooms, the turn glides to rest). `source` takes the model file's bytes.
Item {
    id: root

    required property AppContext app
    property var source
    readonly property StepModelViewer viewer: app.createStepModelViewer(root)

    Binding {
        target: root.viewer
        property: "source"
        value: root.source
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            IconButton {
                objectName: "resetView"
                text: "⤾"
                tip: "Resetuj widok"
                enabled: root.viewer.ready
                opacity: enabled ? 1 : 0.4
                onClicked: root.viewer.resetView()
            }
            IconButton {
                objectName: "wireframe"
                text: "▦"
                tip: "Siatka"
                enabled: root.viewer.ready
                opacity: enabled ? 1 : 0.4
                tint: root.viewer.wireframe ? Theme.brandText : Theme.textMuted
                background: Rectangle {
                    radius: 7
                    color: root.viewer.wireframe ? Theme.brandSoft : (parent.hovered ? Theme.hover : "transparent")
                }
                onClicked: root.viewer.toggleWireframe()
            }
            Item { Layout.fillWidth: true }
            TextLabel {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideLeft
                color: Theme.textMuted
                font.pixelSize: 12
                text: root.viewer.ready ? "model 3D · przeciągnij, aby obrócić · scroll, aby przybliżyć"
                                        : (root.viewer.loading ? "Wczytywanie modelu 3D…" : "")
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: Theme.radius
            color: Theme.surfaceAlt
            border.color: Theme.border
            clip: true

            View3D {
                id: scene
                // The picture has at most twice the item's size in pixels: on a denser screen the
                // view is drawn smaller and scaled up to its place.
                readonly property real densityCap: Math.min(Screen.devicePixelRatio, 2)
                                                   / Math.max(Screen.devicePixelRatio, 1)
                x: 1
                y: 1
                width: (parent.width - 2) * densityCap
                height: (parent.height - 2) * densityCap
                scale: 1 / densityCap
                transformOrigin: Item.TopLeft
                Component.onCompleted: root.viewer.view = scene

                environment: SceneEnvironment {
                    backgroundMode: SceneEnvironment.Transparent
                    antialiasingMode: SceneEnvironment.MSAA
                    antialiasingQuality: SceneEnvironment.High
                }

                PerspectiveCamera {
                    fieldOfView: 45
                    fieldOfViewOrientation: PerspectiveCamera.Vertical
                    clipNear: root.viewer.orbit.clipNear
                    clipFar: root.viewer.orbit.clipFar
                    position: root.viewer.orbit.position
                    rotation: root.viewer.orbit.rotation
                }

                // Shining from (1, 1.6, 1) and from (−1, −0.6, −1) towards the origin (pitch, yaw of
                // those directions); the key light also carries the scene's ambient share.
                DirectionalLight {
                    eulerRotation: Qt.vector3d(-48.53, 45, 0)
                    brightness: 0.9
                    ambientColor: Qt.rgba(0.65, 0.65, 0.65, 1)
                }
                DirectionalLight {
                    eulerRotation: Qt.vector3d(22.59, -135, 0)
                    brightness: 0.35
                }

                Node {
                    position: root.viewer.modelOffset
                    Repeater3D {
                        model: root.viewer.meshes
                        delegate: Model {
                            required property var surface
                            required property var edges
                            required property color tint
                            geometry: root.viewer.wireframe ? edges : surface
                            materials: PrincipledMaterial {
                                baseColor: tint
                                metalness: 0.15
                                roughness: 0.55
                                cullMode: Material.NoCulling
                                lighting: root.viewer.wireframe ? PrincipledMaterial.NoLighting
                                                                : PrincipledMaterial.FragmentLighting
                            }
                        }
                    }
                }
            }

            FrameAnimation {
                running: root.viewer.orbit.moving
                onTriggered: root.viewer.orbit.advance()
            }

            MouseArea {
                property point last

                anchors.fill: parent
                enabled: root.viewer.ready
                cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                onPressed: mouse => last = Qt.point(mouse.x, mouse.y)
                onPositionChanged: mouse => {
                    root.viewer.orbit.rotate(mouse.x - last.x, mouse.y - last.y, height)
                    last = Qt.point(mouse.x, mouse.y)
                }
                onWheel: wheel => root.viewer.orbit.zoom(wheel.angleDelta.y)
            }

            ColumnLayout {
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 6
                visible: !root.viewer.ready
                TextLabel {
                    Layout.alignment: Qt.AlignHCenter
                    font.pixelSize: 34
                    text: root.viewer.error !== "" ? "⚠️" : (root.viewer.loading ? "⏳" : "🧊")
                    visible: root.viewer.error !== "" || root.viewer.loading || !root.viewer.hasSource
                }
                TextLabel {
                    objectName: "stepOverlayText"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.weight: root.viewer.error !== "" ? Font.Normal : Font.DemiBold
                    color: root.viewer.error !== "" ? Theme.dangerText : Theme.text
                    text: root.viewer.error !== "" ? root.viewer.error
                          : (root.viewer.loading ? "Wczytywanie modelu 3D…"
                                                 : (root.viewer.hasSource ? "" : "Brak modelu"))
                }
                Hint {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    visible: !root.viewer.hasSource && !root.viewer.loading
                    text: "Wczytaj plik STEP, aby zobaczyć podgląd 3D"
                }
            }
        }
    }
}
