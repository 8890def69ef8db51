import QtQuick
import app
import ZoomAndRotateBlurQuickItem 1.0
import ActiveDecorationType 1.0
import ui.history 1.0

// The zoom-and-rotate blur: the protected inner circle, the outer circle
// with four rotation handles, and the centre. Inside the double exposure the
// same view edits the exposure's second point.
Item {
    id: root

    property var baseForMapping
    property point topLeftPosition
    property size previewSize
    property point imageShiftPoint
    property alias decorationVisible: blur.visible
    property var doubleExposureController: null
    property alias zoomController: centerHandle.zoomController
    readonly property int imgHalfDiagonal: zoomController
        ? Math.sqrt(Math.pow(zoomController.zoomedImageSize.width, 2)
                    + Math.pow(zoomController.zoomedImageSize.height, 2)) / 2 : 0
    readonly property bool showDecoration: blur.controller ? blur.controller.showDecoration : false

    Component.onCompleted: ZoomAndRotateBlurDecorationController.setCenterIndex(0)

    ZoomAndRotateBlurQuickItem {
        id: blur

        readonly property point centerPoint: Qt.point(centerHandle.x, centerHandle.y)

        imgHalfDiagonal: root.imgHalfDiagonal
        handleSize: Geometry.vaqDecoration.smallHandleSize
        controller: ZoomAndRotateBlurDecorationController
        width: root.previewSize.width
        height: root.previewSize.height
        imageShift: Qt.point(root.imageShiftPoint.x + root.topLeftPosition.x,
                             root.imageShiftPoint.y + root.topLeftPosition.y)
        handle: Component {
            VaqDecoratorHandle {
                width: Geometry.vaqDecoration.smallHandleSize
                height: Geometry.vaqDecoration.smallHandleSize
                defaultIconUrl: "qrc:/app/res/images/decoratorHandles/handles-small-round-idle.svg"
                activeIconUrl: "qrc:/app/res/images/decoratorHandles/handles-small-round-active.svg"
                controller: ZoomAndRotateBlurDecorationController
                commandId: Command.ROTATE_STRENGTH

                onHandlerMoved: (handleId, newPos) => {
                    if (root.imgHalfDiagonal <= 0)
                        return
                    const relative = Qt.point((newPos.x - blur.centerPoint.x - width / 2) / root.imgHalfDiagonal,
                                              (newPos.y - blur.centerPoint.y - height / 2) / root.imgHalfDiagonal)
                    if (ZoomAndRotateBlurDecorationController.setHandlerRelativePosition(handleId, relative))
                        blur.update()
                }
                onHandlerPressed: handleId => ZoomAndRotateBlurDecorationController.pressHandler(handleId)
                onReset: ZoomAndRotateBlurDecorationController.resetAngle()
            }
        }
    }

    VaqDecoratorCenterHandle {
        id: centerHandle
        objectName: "zoomAndRotateCenterHandle"
        controller: ZoomAndRotateBlurDecorationController
        objectToMap: root.baseForMapping
        x: ZoomAndRotateBlurDecorationController.centerShift.x - width / 2 + root.topLeftPosition.x
           + root.imageShiftPoint.x
        y: ZoomAndRotateBlurDecorationController.centerShift.y - height / 2 + root.topLeftPosition.y
           + root.imageShiftPoint.y

        onPressedChanged: pressed => {
            if (pressed && root.doubleExposureController)
                root.doubleExposureController.activeDecorationType = ActiveDecorationType.ZoomAndRotateBlur
        }
    }
}
