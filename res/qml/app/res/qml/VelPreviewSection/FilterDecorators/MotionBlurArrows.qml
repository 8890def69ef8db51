import QtQuick
import app

// The blur points of the motion blur, one arrow for each point created.
Item {
    id: root

    property var baseForMapping
    property point topLeftPosition
    property size previewSize
    property point imageShiftPoint
    property var zoomController: null
    property var navigatorController: null
    readonly property int imgHalfDiagonal: zoomController
        ? Math.sqrt(Math.pow(zoomController.zoomedImageSize.width, 2)
                    + Math.pow(zoomController.zoomedImageSize.height, 2)) / 2 : 0

    Repeater {
        anchors.fill: parent
        model: MotionArrowsModel

        delegate: MotionBlurArrow {
            required property int index
            required property bool created
            required property bool active
            required property real centerX
            required property real centerY

            arrowIndex: index
            objectName: "MotionBlurArrow" + index
            objectToMap: root.baseForMapping
            centerPosition: Qt.point(centerX, centerY)
            visible: created
            showEndHandle: active
            zoomController: root.zoomController
            controller: MotionBlurDecorationController
            imgHalfDiagonal: root.imgHalfDiagonal
            width: root.previewSize.width
            height: root.previewSize.height
            topLeftPosition: root.topLeftPosition
            imageShiftPoint: root.imageShiftPoint
        }
    }

    Connections {
        target: root.navigatorController
        ignoreUnknownSignals: true
        function onImageUpdateRequested() { MotionBlurDecorationController.updateMotionArrows() }
    }
}
