import QtQuick
import QtQuick.Shapes
import velControls

// One straight dashed line of the range slider's shading.
ShapePath {
    property alias finishX: pathLine.x
    property alias finishY: pathLine.y

    startY: 0
    strokeWidth: Constants.velDoubleRangeSliders.blackout.lineWidth
    strokeStyle: ShapePath.DashLine
    dashPattern: Constants.velDoubleRangeSliders.blackout.dashPattern

    PathLine { id: pathLine }
}
