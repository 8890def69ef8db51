import QtQuick
import app
import ui.history 1.0

// The knob that moves a decoration's centre: the shift from the knob's own
// middle to the pointer, in fractions of the zoomed image, so the centre
// jumps under the pointer at the first move and follows it.
VaqDecoratorHandle {
    id: root

    property var zoomController: null

    width: Geometry.vaqDecoration.bigHandleSize
    height: Geometry.vaqDecoration.bigHandleSize
    commandId: Command.CENTER_POSITION
    defaultIconUrl: "qrc:/app/res/images/decoratorHandles/handles-round-idle.svg"
    activeIconUrl: "qrc:/app/res/images/decoratorHandles/handles-round-idle-active.svg"

    onHandlerMoved: (handleId, newPos) => {
        if (!controller || !zoomController)
            return
        const middle = mapToItem(objectToMap, width / 2, height / 2)
        const size = zoomController.zoomedImageSize
        if (size.width <= 0 || size.height <= 0)
            return
        controller.moveCenter(Qt.point((newPos.x - middle.x) / size.width, (newPos.y - middle.y) / size.height))
    }
    onReset: if (controller) controller.resetCenter()
}
