import QtQuick
import app
import MotionArrowQuickItem 1.0
import ui.history 1.0

// One blur arrow: its start moves the blur point, its end sets the direction
// and strength and stays under the pointer within the arrow's length range.
MotionArrowQuickItem {
    id: root

    property alias showEndHandle: endHandle.visible
    property alias showStartHandle: startHandle.visible
    property alias objectToMap: startHandle.objectToMap
    property point topLeftPosition
    property point imageShiftPoint
    property point centerPosition: MotionBlurDecorationController.centerShift
    readonly property bool isMainArrow: arrowIndex === MotionArrowQuickItem.MAIN_ARROW_INDEX
    property var zoomController: null

    controller: MotionBlurDecorationController
    imageShift: Qt.point(imageShiftPoint.x + topLeftPosition.x, imageShiftPoint.y + topLeftPosition.y)
    z: startHandle.hovered || endHandle.hovered ? Constants.mediumZLevel : Constants.lowZLevel

    VaqDecoratorHandle {
        id: startHandle
        objectName: "startHandle" + root.arrowIndex
        width: Geometry.vaqDecoration.smallHandleSize
        height: Geometry.vaqDecoration.smallHandleSize
        x: root.centerPosition.x - width / 2 + root.imageShiftPoint.x + root.topLeftPosition.x
        y: root.centerPosition.y - height / 2 + root.imageShiftPoint.y + root.topLeftPosition.y
        defaultIconUrl: "qrc:/app/res/images/decoratorHandles/handles-small-round-idle.svg"
        activeIconUrl: "qrc:/app/res/images/decoratorHandles/handles-small-round-active.svg"
        controller: MotionBlurDecorationController
        commandId: Command.BLUR_POINT
        commandName: qsTr("Center Position Blur Point") + (root.isMainArrow ? "" : " " + (root.arrowIndex + 1))

        onHandlerMoved: (handleId, newPos) => {
            const size = root.zoomController ? root.zoomController.zoomedImageSize : Qt.size(0, 0)
            if (size.width <= 0 || size.height <= 0)
                return
            const middle = mapToItem(objectToMap, width / 2, height / 2)
            MotionBlurDecorationController.moveArrowCenter(
                        root.arrowIndex, Qt.point((newPos.x - middle.x) / size.width, (newPos.y - middle.y) / size.height))
        }
        onPressedChanged: pressed => {
            if (pressed)
                MotionBlurDecorationController.selectArrow(root.arrowIndex)
        }
        onReset: MotionBlurDecorationController.resetArrowCenter(root.arrowIndex)
    }

    VaqDecoratorHandle {
        id: endHandle
        objectName: "endHandle" + root.arrowIndex
        width: Geometry.vaqDecoration.smallHandleSize
        height: Geometry.vaqDecoration.smallHandleSize
        x: root.centerPosition.x + root.handleShiftX - width / 2 + root.imageShiftPoint.x + root.topLeftPosition.x
        y: root.centerPosition.y + root.handleShiftY - height / 2 + root.imageShiftPoint.y + root.topLeftPosition.y
        defaultIconUrl: "qrc:/app/res/images/decoratorHandles/handles-small-round-idle.svg"
        activeIconUrl: "qrc:/app/res/images/decoratorHandles/handles-small-round-active.svg"
        controller: MotionBlurDecorationController
        commandId: root.isMainArrow ? Command.BLUR_MAIN_ANGLE_STRENGTH : Command.BLUR_POINT_ANGLE_STRENGTH
        commandName: root.isMainArrow ? qsTr("Main Angle/Strength")
                                      : qsTr("Angle/Strength Blur Point") + " " + (root.arrowIndex + 1)

        onHandlerMoved: (handleId, newPos) => {
            if (root.imgHalfDiagonal <= 0)
                return
            // From the start handle's top-left corner, in half diagonals.
            MotionBlurDecorationController.moveArrowEndHandle(
                        root.arrowIndex, Qt.point((newPos.x - startHandle.x - width / 2) / root.imgHalfDiagonal,
                                                  (newPos.y - startHandle.y - height / 2) / root.imgHalfDiagonal))
        }
        onHandlerPressed: MotionBlurDecorationController.pressArrowEndHandle(root.arrowIndex)
        onReset: MotionBlurDecorationController.resetArrowHandle(root.arrowIndex)
    }
}
