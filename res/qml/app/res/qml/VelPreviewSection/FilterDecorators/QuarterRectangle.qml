import QtQuick
import app
import LightLeaksAndDirtScrRectQuickItem 1.0

// The centre of a positionable texture (light leak or dirt); while it is
// held, the rectangle of half the image around it.
LightLeaksAndDirtScrRectQuickItem {
    id: root

    property var baseForMapping
    property point topLeftPosition
    property size previewSize
    property point imageShiftPoint
    property alias zoomController: centerHandle.zoomController

    imgWidth: zoomController ? zoomController.zoomedImageSize.width : 0
    imgHeight: zoomController ? zoomController.zoomedImageSize.height : 0
    width: previewSize.width
    height: previewSize.height
    imageShift: Qt.point(imageShiftPoint.x + topLeftPosition.x, imageShiftPoint.y + topLeftPosition.y)
    decorationController: DynamicFiltersListController.activeFilterEngineKey === "FerrikTextureLightLeak"
                          ? LightLeaksDecorationController : DirtScratchesDecorationController

    VaqDecoratorCenterHandle {
        id: centerHandle
        width: Geometry.vaqDecoration.bigHandleSize
        height: Geometry.vaqDecoration.bigHandleSize
        controller: root.decorationController
        objectToMap: root.baseForMapping
        x: root.decorationController.centerShift.x - width / 2 + root.topLeftPosition.x + root.imageShiftPoint.x
        y: root.decorationController.centerShift.y - height / 2 + root.topLeftPosition.y + root.imageShiftPoint.y
        defaultIconUrl: "qrc:/app/res/images/decoratorHandles/handles-arrow-round-idle.svg"
        activeIconUrl: "qrc:/app/res/images/decoratorHandles/handles-arrow-round-active.svg"

        onPressedChanged: pressed => root.decorationController.visible = pressed
    }
}
