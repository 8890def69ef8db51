import QtQuick
import app
import BokehTiltQuickItem 1.0

// The bokeh's tilt-shift band: its lines are dragged on the native item,
// the centre by its handle.
BokehTiltQuickItem {
    id: root

    property alias baseForMapping: centerHandle.objectToMap
    property point topLeftPosition
    property point imageShiftPoint
    property alias zoomController: centerHandle.zoomController

    imgHalfDiagonal: zoomController ? Math.sqrt(Math.pow(zoomController.zoomedImageSize.width, 2)
                                                + Math.pow(zoomController.zoomedImageSize.height, 2)) / 2 : 0
    imageShift: Qt.point(imageShiftPoint.x + topLeftPosition.x, imageShiftPoint.y + topLeftPosition.y)
    bokehDecorationController: BokehDecorationController

    VaqDecoratorCenterHandle {
        id: centerHandle
        controller: BokehDecorationController
        x: BokehDecorationController.centerShift.x - width / 2 + root.topLeftPosition.x + root.imageShiftPoint.x
        y: BokehDecorationController.centerShift.y - height / 2 + root.topLeftPosition.y + root.imageShiftPoint.y
    }
}
