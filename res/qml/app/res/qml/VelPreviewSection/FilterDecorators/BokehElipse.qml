import QtQuick
import app
import ElipseQuickItem 1.0
import ui.history 1.0

// The bokeh's sharp ellipse: four radius handles on its axes, made and
// placed by the native item, and the centre.
ElipseQuickItem {
    id: root

    property alias baseForMapping: centerHandle.objectToMap
    property point topLeftPosition
    property point imageShiftPoint
    readonly property point centerPoint: Qt.point(centerHandle.x, centerHandle.y)
    property alias zoomController: centerHandle.zoomController

    imgHalfDiagonal: zoomController ? Math.sqrt(Math.pow(zoomController.zoomedImageSize.width, 2)
                                                + Math.pow(zoomController.zoomedImageSize.height, 2)) / 2 : 0
    imageShift: Qt.point(imageShiftPoint.x + topLeftPosition.x, imageShiftPoint.y + topLeftPosition.y)
    handleSize: Geometry.vaqDecoration.smallHandleSize
    controller: BokehDecorationController
    handle: Component {
        VaqDecoratorHandle {
            width: Geometry.vaqDecoration.smallHandleSize
            height: Geometry.vaqDecoration.smallHandleSize
            defaultIconUrl: "qrc:/app/res/images/decoratorHandles/handles-small-round-idle.svg"
            activeIconUrl: "qrc:/app/res/images/decoratorHandles/handles-small-round-active.svg"
            controller: BokehDecorationController
            commandId: Command.PROTECT_CENTER

            onHandlerMoved: (handleId, newPos) => BokehDecorationController.moveHandler(
                                handleId, Qt.point(newPos.x - root.centerPoint.x - width / 2,
                                                   newPos.y - root.centerPoint.y - height / 2),
                                root.imgHalfDiagonal)
            onHandlerPressed: handleId => BokehDecorationController.pressHandler(handleId)
            onReset: handleId => BokehDecorationController.resetSmallEllipse(handleId)
        }
    }

    VaqDecoratorCenterHandle {
        id: centerHandle
        controller: BokehDecorationController
        x: BokehDecorationController.centerShift.x - width / 2 + root.topLeftPosition.x + root.imageShiftPoint.x
        y: BokehDecorationController.centerShift.y - height / 2 + root.topLeftPosition.y + root.imageShiftPoint.y
    }
}
