import QtQuick
import app
import LensVignetteQuickItem 1.0

// The lens vignette's outline, resized by dragging it, and its centre.
LensVignetteQuickItem {
    id: root

    property var baseForMapping
    property point topLeftPosition
    property size previewSize
    property point imageShiftPoint
    readonly property bool showDecoration: LensVignetteController.showDecoration
    property alias zoomController: centerHandle.zoomController

    imgWidth: zoomController ? zoomController.zoomedImageSize.width : 0
    imgHeight: zoomController ? zoomController.zoomedImageSize.height : 0
    imgHalfDiagonal: Math.sqrt(imgWidth * imgWidth + imgHeight * imgHeight) / 2
    width: previewSize.width
    height: previewSize.height
    imageShift: Qt.point(imageShiftPoint.x + topLeftPosition.x, imageShiftPoint.y + topLeftPosition.y)
    controller: LensVignetteController

    VaqDecoratorCenterHandle {
        id: centerHandle
        controller: LensVignetteController
        objectToMap: root.baseForMapping
        x: LensVignetteController.centerShift.x - width / 2 + root.topLeftPosition.x + root.imageShiftPoint.x
        y: LensVignetteController.centerShift.y - height / 2 + root.topLeftPosition.y + root.imageShiftPoint.y
    }
}
