import QtQuick
import app
import MultilensQuickItem 1.0
import ui.history 1.0

// The editing frame of one multilens sub-image: a turned rectangle whose
// corners scale it, and a centre handle that moves it inside its cell.
Item {
    id: root

    property int elementIdx: -1
    property alias objectToMap: centerHandle.objectToMap
    property alias imgHalfDiagonal: frame.imgHalfDiagonal
    property size previewSize
    property point topLeftPosition
    property point imageShiftPoint
    property point centerPosition
    property var zoomController: null

    MultilensQuickItem {
        id: frame

        property alias idx: root.elementIdx
        readonly property point centerPoint: Qt.point(centerHandle.x, centerHandle.y)

        imgWidth: root.zoomController ? root.zoomController.zoomedImageSize.width : 0
        imgHeight: root.zoomController ? root.zoomController.zoomedImageSize.height : 0
        width: root.previewSize.width
        height: root.previewSize.height
        // For this item the shift is the frame's centre itself.
        imageShift: Qt.point(root.imageShiftPoint.x + root.topLeftPosition.x + root.centerPosition.x,
                             root.imageShiftPoint.y + root.topLeftPosition.y + root.centerPosition.y)
        controller: MultilensController
        onVisibleChanged: update()
        handle: Component {
            VaqDecoratorHandle {
                width: Geometry.vaqDecoration.smallHandleSize
                height: Geometry.vaqDecoration.smallHandleSize
                defaultIconUrl: "qrc:/app/res/images/decoratorHandles/handles-square-idle.svg"
                activeIconUrl: "qrc:/app/res/images/decoratorHandles/handles-square-active.svg"
                useHandCursor: false
                controller: MultilensController
                commandId: Command.SCALE_SUBIMAGE

                onHandlerMoved: (handleId, newPos) => MultilensController.moveHandler(
                                    Qt.point(newPos.x - frame.centerPoint.x - width / 2,
                                             newPos.y - frame.centerPoint.y - height / 2),
                                    frame.imgHalfDiagonal)
                onHandlerPressed: MultilensController.pressHandler()
                onReset: MultilensController.resetSize()
            }
        }
    }

    VaqDecoratorHandle {
        id: centerHandle
        objectName: "multilensCenterHandle"
        width: Geometry.vaqDecoration.bigHandleSize
        height: Geometry.vaqDecoration.bigHandleSize
        x: root.centerPosition.x - width / 2 + root.imageShiftPoint.x + root.topLeftPosition.x
        y: root.centerPosition.y - height / 2 + root.imageShiftPoint.y + root.topLeftPosition.y
        controller: MultilensController
        commandId: Command.POSITON_SUBIMAGE
        defaultIconUrl: "qrc:/app/res/images/decoratorHandles/handles-arrow-round-active.svg"
        activeIconUrl: "qrc:/app/res/images/decoratorHandles/handles-arrow-round-idle.svg"

        onHandlerMoved: (handleId, newPos) => {
            const size = root.zoomController ? root.zoomController.zoomedImageSize : Qt.size(0, 0)
            if (size.width <= 0 || size.height <= 0)
                return
            const middle = mapToItem(objectToMap, width / 2, height / 2)
            MultilensController.moveCenter(Qt.point((newPos.x - middle.x) / size.width,
                                                    (newPos.y - middle.y) / size.height))
        }
        onReset: MultilensController.resetCenter()
    }
}
