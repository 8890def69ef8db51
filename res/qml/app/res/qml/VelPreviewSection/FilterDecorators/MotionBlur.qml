import QtQuick
import app
import ElipseQuickItem 1.0
import ui.history 1.0

// The multi-directional motion blur: the protected ellipse with its radius
// handles, the effect centre and the main arrow. Pressing the centre brings
// them back after a blur point was selected.
Item {
    id: root

    property var baseForMapping
    property point topLeftPosition
    property size previewSize
    property point imageShiftPoint
    readonly property bool showDecoration: ellipse.controller ? ellipse.controller.showDecoration : false
    property alias zoomController: centerHandle.zoomController
    readonly property int imgHalfDiagonal: zoomController
        ? Math.sqrt(Math.pow(zoomController.zoomedImageSize.width, 2)
                    + Math.pow(zoomController.zoomedImageSize.height, 2)) / 2 : 0

    ElipseQuickItem {
        id: ellipse

        readonly property point centerPoint: Qt.point(centerHandle.x, centerHandle.y)

        controller: MotionBlurDecorationController
        handleSize: Geometry.vaqDecoration.smallHandleSize
        imgHalfDiagonal: root.imgHalfDiagonal
        visible: MotionBlurDecorationController.decorationVisible
        width: root.previewSize.width
        height: root.previewSize.height
        imageShift: Qt.point(root.imageShiftPoint.x + root.topLeftPosition.x,
                             root.imageShiftPoint.y + root.topLeftPosition.y)
        handle: Component {
            VaqDecoratorHandle {
                width: Geometry.vaqDecoration.smallHandleSize
                height: Geometry.vaqDecoration.smallHandleSize
                defaultIconUrl: "qrc:/app/res/images/decoratorHandles/handles-square-idle.svg"
                activeIconUrl: "qrc:/app/res/images/decoratorHandles/handles-square-active.svg"
                controller: MotionBlurDecorationController
                commandId: Command.PROTECT_CENTER

                onHandlerMoved: (handleId, newPos) => MotionBlurDecorationController.moveHandler(
                                    handleId, Qt.point(newPos.x - ellipse.centerPoint.x - width / 2,
                                                       newPos.y - ellipse.centerPoint.y - height / 2),
                                    root.imgHalfDiagonal)
                onHandlerPressed: handleId => MotionBlurDecorationController.pressHandler(handleId)
                onReset: handleId => MotionBlurDecorationController.resetSmallEllipse(handleId)
            }
        }
    }

    VaqDecoratorCenterHandle {
        id: centerHandle
        controller: MotionBlurDecorationController
        objectToMap: root.baseForMapping
        x: MotionBlurDecorationController.centerShift.x - width / 2 + root.topLeftPosition.x + root.imageShiftPoint.x
        y: MotionBlurDecorationController.centerShift.y - height / 2 + root.topLeftPosition.y + root.imageShiftPoint.y

        onPressedChanged: pressed => {
            if (pressed)
                MotionBlurDecorationController.decorationVisible = true
        }
    }

    MotionBlurArrow {
        objectName: "MotionBlurMainArrow"
        controller: MotionBlurDecorationController
        imgHalfDiagonal: root.imgHalfDiagonal
        width: root.previewSize.width
        height: root.previewSize.height
        topLeftPosition: root.topLeftPosition
        imageShiftPoint: root.imageShiftPoint
        objectToMap: root.baseForMapping
        visible: ellipse.visible
        showStartHandle: false
        zoomController: root.zoomController
    }
}
