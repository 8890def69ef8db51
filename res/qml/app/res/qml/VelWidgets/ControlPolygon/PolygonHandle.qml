import QtQuick
import app
import velControls

// The square handle on one corner of a polygon. A click selects the corner
// (with Shift a range along the outline, with Ctrl toggled), a drag moves
// the selected corners, a double click asks to remove the corner. The outline
// item makes one per corner, and a temporary one where a corner would go.
SvgImage {
    id: root

    property alias pressed: handleMouseArea.pressed
    property var controlPointId
    property point imageShift: Qt.point(0, 0)
    property var controlPolygon: FilterParametersControl.localAdjustmentsController.geometries.controlPolygon
    readonly property bool isSelected: controlPolygon.selectedHandleLAId === controlPointId
                                       && controlPolygon.selectedHandleIds.includes(handleId)
    property var handleId
    property bool createMode: false
    property real xPos: 0
    property real yPos: 0
    property bool invalidForm: false
    property bool isHandleTmp: false

    x: xPos + imageShift.x
    y: yPos + imageShift.y
    width: Geometry.ellipticalPoint.handleSize
    height: Geometry.ellipticalPoint.handleSize
    source: "qrc:/app/res/images/controlpoint/cursors/decoration-handle-initial.svg"

    function selectThisHandle() {
        if (KeyboardState.state(Qt.Key_Shift).isPressed)
            controlPolygon.addRangeHandleSelect(controlPointId, handleId)
        else if (KeyboardState.state(Qt.Key_Control).isPressed)
            controlPolygon.addToggleHandleSelect(controlPointId, handleId)
        else
            controlPolygon.simpleHandleSelect(controlPointId, handleId)
    }

    MouseArea {
        id: handleMouseArea
        objectName: "PolygonHandleMouseArea" + root.handleId
        property bool isPointMoved: false

        anchors.fill: parent
        hoverEnabled: false
        visible: !root.createMode
        cursorShape: root.isHandleTmp ? Qt.ArrowCursor : pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor

        onPositionChanged: mouse => {
            if (!pressed)
                return
            if (!root.isSelected)
                root.selectThisHandle()
            const p = mapToItem(root.parent, mouse.x, mouse.y)
            root.controlPolygon.moveSelectedHandles(root.controlPointId, root.handleId,
                                                    Qt.point(p.x - root.imageShift.x, p.y - root.imageShift.y))
            isPointMoved = true
        }
        onReleased: {
            if (doubleClickTimer.running) {
                // A moved second click still ends its own step first.
                if (isPointMoved && !root.invalidForm)
                    FilterParametersControl.localAdjustmentsController.storeHistoryCommand()
                isPointMoved = false
                root.controlPolygon.simpleHandleSelect(root.controlPointId, root.handleId)
                root.controlPolygon.removeHandles(root.controlPointId, [root.handleId])
                doubleClickTimer.stop()
                return
            }
            if (!isPointMoved)
                root.selectThisHandle()
            else if (!root.invalidForm)
                FilterParametersControl.localAdjustmentsController.storeHistoryCommand()
            isPointMoved = false
            doubleClickTimer.start()
        }
        // A grab taken away ends the drag as a release would.
        onCanceled: {
            if (isPointMoved && !root.invalidForm)
                FilterParametersControl.localAdjustmentsController.storeHistoryCommand()
            isPointMoved = false
        }

        Timer {
            id: doubleClickTimer
            objectName: "doubleClickTimer"
            interval: Constants.doubleClickSecondDelay_ms
        }

        states: [
            State {
                name: "invalidRemove"
                when: root.isSelected && !root.controlPolygon.isLastHandleRemoveValid
                PropertyChanges {
                    target: root
                    source: "qrc:/app/res/images/controlpoint/cursors/decoration-handle-error.svg"
                }
            },
            State {
                name: "temporary"
                when: root.isHandleTmp
                PropertyChanges { target: root; z: Constants.initialZLevel; opacity: Constants.disabledOpacityValue }
                PropertyChanges { target: handleMouseArea; enabled: false }
            },
            State {
                name: "selected"
                when: (root.handleId === 0 && root.createMode)
                      || (root.isSelected && root.controlPolygon.isLastHandleRemoveValid)
                PropertyChanges {
                    target: root
                    source: "qrc:/app/res/images/controlpoint/cursors/decoration-handle-select.svg"
                }
            }
        ]
    }
}
