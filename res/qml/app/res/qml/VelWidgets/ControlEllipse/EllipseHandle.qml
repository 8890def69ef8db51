import QtQuick
import app
import velControls
import CursorChanger 1.0

// A square handle at one end of an ellipse axis: dragging it sets that
// axis's radius; the small area beyond it turns the whole ellipse. The
// parent is the turned outline, so its coordinates are the ellipse's own.
SvgImage {
    id: root

    enum HandlePlacement { Top, Bottom, Left, Right }

    property int type: EllipseHandle.HandlePlacement.Top
    property var controlPointId
    property bool handleMirrored: false
    readonly property bool verticalHandles: type === EllipseHandle.HandlePlacement.Top
                                            || type === EllipseHandle.HandlePlacement.Bottom
    readonly property var localAdjustmentsController: FilterParametersControl.localAdjustmentsController
    readonly property var geometryController: localAdjustmentsController.geometries.ellipseControlPoint
    readonly property string initialImage: "qrc:/app/res/images/controlpoint/cursors/decoration-handle-initial.svg"

    width: Geometry.ellipticalPoint.handleSize
    height: Geometry.ellipticalPoint.handleSize
    source: initialImage

    MouseArea {
        id: handleMouseArea
        objectName: root.objectName + "_MouseArea"
        anchors.fill: parent
        hoverEnabled: false
        cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor

        states: State {
            name: "clicked"
            when: handleMouseArea.pressed
            PropertyChanges {
                target: root
                source: "qrc:/app/res/images/controlpoint/cursors/decoration-handle-click.svg"
            }
        }

        onPositionChanged: mouse => {
            if (!pressed)
                return
            const shape = root.parent
            const p = mapToItem(shape, mouse.x, mouse.y)
            if (root.verticalHandles) {
                const signedRadius = shape.height / 2 - p.y
                root.handleMirrored = root.type === EllipseHandle.HandlePlacement.Top ? signedRadius < 0
                                                                                      : signedRadius > 0
                root.geometryController.setMinorRadius(root.controlPointId, Math.abs(signedRadius))
            } else {
                const signedRadius = shape.width / 2 - p.x
                root.handleMirrored = root.type === EllipseHandle.HandlePlacement.Left ? signedRadius < 0
                                                                                       : signedRadius > 0
                root.geometryController.setMajorRadius(root.controlPointId, Math.abs(signedRadius))
            }
        }
        // The end of the press, also when the button is let go outside the window.
        onPressedChanged: {
            if (pressed)
                return
            root.handleMirrored = false
            root.localAdjustmentsController.storeHistoryCommand()
        }
        onDoubleClicked: {
            if (root.verticalHandles)
                root.geometryController.resetMinorRadius(root.controlPointId)
            else
                root.geometryController.resetMajorRadius(root.controlPointId)
        }

        MouseArea {
            id: rotationMouseArea
            objectName: root.objectName + "_RotationMouseArea"
            property real angleAdjustment: 0

            width: Geometry.ellipticalPoint.rotationAreaSize
            height: Geometry.ellipticalPoint.rotationAreaSize
            hoverEnabled: true

            states: [
                State {
                    name: "topHandle"
                    when: root.type === EllipseHandle.HandlePlacement.Top
                    AnchorChanges {
                        target: rotationMouseArea
                        anchors.bottom: handleMouseArea.top
                        anchors.horizontalCenter: handleMouseArea.horizontalCenter
                    }
                    PropertyChanges { target: rotationMouseArea; angleAdjustment: 90 }
                },
                State {
                    name: "bottomHandle"
                    when: root.type === EllipseHandle.HandlePlacement.Bottom
                    AnchorChanges {
                        target: rotationMouseArea
                        anchors.top: handleMouseArea.bottom
                        anchors.horizontalCenter: handleMouseArea.horizontalCenter
                    }
                    PropertyChanges { target: rotationMouseArea; angleAdjustment: -90 }
                },
                State {
                    name: "leftHandle"
                    when: root.type === EllipseHandle.HandlePlacement.Left
                    AnchorChanges {
                        target: rotationMouseArea
                        anchors.right: handleMouseArea.left
                        anchors.verticalCenter: handleMouseArea.verticalCenter
                    }
                    PropertyChanges { target: rotationMouseArea; angleAdjustment: 180 }
                },
                State {
                    name: "rightHandle"
                    when: root.type === EllipseHandle.HandlePlacement.Right
                    AnchorChanges {
                        target: rotationMouseArea
                        anchors.left: handleMouseArea.right
                        anchors.verticalCenter: handleMouseArea.verticalCenter
                    }
                }
            ]

            onPositionChanged: mouse => {
                if (!pressed)
                    return
                // Measured on the screen, so that the outline's own turn does not count.
                const shape = root.parent
                const g = mapToGlobal(mouse.x, mouse.y)
                const c = shape.mapToGlobal(shape.width / 2, shape.height / 2)
                const angle = Math.atan2(g.y - c.y, g.x - c.x) * 180 / Math.PI
                root.geometryController.setRotation(root.controlPointId, angle + angleAdjustment)
            }
            // The end of the press, also when the grab is taken away.
            onPressedChanged: if (!pressed) root.localAdjustmentsController.storeHistoryCommand()
            onDoubleClicked: root.geometryController.resetRotation(root.controlPointId)
            onContainsMouseChanged: cursorChanger.updateCursorRotation()

            CursorChanger {
                id: cursorChanger
                itemToChangeCursor: rotationMouseArea

                function updateCursorRotation() {
                    if (rotationMouseArea.containsMouse) {
                        setCursorImage(":/app/res/images/cursor-rotate.svg")
                        rotateCursor(Math.round(root.parent.rotation + rotationMouseArea.angleAdjustment
                                                - (root.verticalHandles ? 0 : 180)))
                    } else {
                        rotationMouseArea.cursorShape = Qt.ArrowCursor
                    }
                }

                Component.onCompleted: updateCursorRotation()
            }
        }
    }
}
