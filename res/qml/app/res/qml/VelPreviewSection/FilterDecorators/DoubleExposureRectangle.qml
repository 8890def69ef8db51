import QtQuick
import app
import DoubleExposureQuickItem 1.0
import ActiveDecorationType 1.0
import ui.history 1.0

// Where the second exposure lies: a turned rectangle with four corner
// handles, which scale it, and a centre handle, which is always shown.
Item {
    id: root

    property var baseForMapping
    property size previewSize
    property point topLeftPosition
    property point imageShiftPoint
    property alias decorationVisible: frame.visible
    property alias zoomController: centerHandle.zoomController
    readonly property int imgHalfDiagonal: zoomController
        ? Math.sqrt(Math.pow(zoomController.zoomedImageSize.width, 2)
                    + Math.pow(zoomController.zoomedImageSize.height, 2)) / 2 : 0

    DoubleExposureQuickItem {
        id: frame

        readonly property point centerPoint: Qt.point(centerHandle.x, centerHandle.y)

        imgWidth: root.zoomController ? root.zoomController.zoomedImageSize.width : 0
        imgHeight: root.zoomController ? root.zoomController.zoomedImageSize.height : 0
        imgHalfDiagonal: root.imgHalfDiagonal
        controller: DoubleExposureController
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
                useHandCursor: false
                controller: DoubleExposureController
                commandId: Command.EXPOSURE_SCALE

                onHandlerMoved: (handleId, newPos) => DoubleExposureController.moveHandler(
                                    Qt.point(newPos.x - frame.centerPoint.x - width / 2,
                                             newPos.y - frame.centerPoint.y - height / 2),
                                    root.imgHalfDiagonal)
                onHandlerPressed: DoubleExposureController.pressHandler()
                onReset: DoubleExposureController.resetSize()
            }
        }
    }

    VaqDecoratorCenterHandle {
        id: centerHandle
        objectName: "doubleExposureCenterHandle"
        controller: DoubleExposureController
        objectToMap: root.baseForMapping
        x: -width / 2 + DoubleExposureController.centerShift.x + root.topLeftPosition.x + root.imageShiftPoint.x
        y: -height / 2 + DoubleExposureController.centerShift.y + root.topLeftPosition.y + root.imageShiftPoint.y
        defaultIconUrl: "qrc:/app/res/images/decoratorHandles/handles-arrow-round-active.svg"
        activeIconUrl: "qrc:/app/res/images/decoratorHandles/handles-arrow-round-idle.svg"

        onPressedChanged: pressed => {
            if (pressed)
                DoubleExposureController.activeDecorationType = ActiveDecorationType.Rectangle
        }
    }
}
